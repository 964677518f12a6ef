#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "capture/image.h"
#include "platform/large_buffer.h"
#include "platform/result.h"

namespace tx {

// A complete bitmap file in memory: the 14-byte file header, the 40-byte information header and
// 32-bit pixels (blue, green, red, unused), bottom row first, little-endian throughout.
inline constexpr uint32_t kBitmapHeadersSize = 54;

class BitmapFile {
  public:
    // A zero-filled (black) bitmap of the given size with both headers written.
    static BitmapFile Blank(int width, int height);
    // The same with the pixel data left unset, for a caller that writes every pixel.
    static BitmapFile Unfilled(int width, int height);

    // Parses a bitmap file image: 32-bit uncompressed (or bit-field) and 24-bit images, either row
    // order. Other kinds are refused with a message.
    // Files are read by LoadImageFile (capture/jpeg_file.h), which tells bitmaps from JPEGs.
    static Result<Image> Decode(const std::vector<uint8_t>& bytes);

    int width() const { return width_; }
    int height() const { return height_; }
    // The pixel rows as they appear on screen (a view onto the bottom-up data).
    ImageView view() const;
    // The pixel row `y` counted from the top of the screen, for writing.
    uint8_t* row(int y);

    const ByteBuffer& bytes() const { return bytes_; }

  private:
    BitmapFile(int width, int height, ByteBuffer bytes)
        : width_(width), height_(height), bytes_(std::move(bytes)) {}
    int width_ = 0;
    int height_ = 0;
    ByteBuffer bytes_;
};

// Writes `buffer` as the whole file at `path` (created or truncated) with one write.
// Fails with "SaveVectorToFile : can't open file " or "SaveVectorToFile : can't write to file "
// followed by the path; after a failed write or close the file is removed, so that no partial
// file is left.
Status SaveVectorToFile(const std::string& path, std::span<const uint8_t> buffer);

}  // namespace tx

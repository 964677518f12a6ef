#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture/image.h"
#include "platform/result.h"

namespace tx {

// JPEG quality used for every image the client writes (the encoder's usual default).
inline constexpr int kJpegQuality = 75;

// The largest width or height a JPEG file can hold.
inline constexpr int kMaxJpegDimension = 65500;

// Encodes 32-bit pixels as a baseline JPEG (4:2:0).
Result<std::vector<uint8_t>> EncodeJpeg(const ImageView& image, int quality = kJpegQuality);

// Encodes and writes the file complete: readers never see a partial JPEG.
Status SaveJpeg(const std::string& path, const ImageView& image, int quality = kJpegQuality);

// Decodes a JPEG file into 32-bit pixels.
Result<Image> LoadJpeg(const std::string& path);
Result<Image> DecodeJpeg(const std::vector<uint8_t>& bytes);

// Loads a JPEG or bitmap file, told apart by its first bytes.
Result<Image> LoadImageFile(const std::string& path);

}  // namespace tx

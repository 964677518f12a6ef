#include "capture/bitmap_file.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "capture/image_limits.h"
#include "platform/file_io.h"

namespace tx {
namespace {

void PutU16(ByteBuffer& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

void PutU32(ByteBuffer& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
    }
}

uint32_t GetU32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) {
        v = (v << 8) | b[at + static_cast<size_t>(i)];
    }
    return v;
}

uint16_t GetU16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

struct BitmapLayout {
    int width = 0;
    int height = 0;  // always positive
    bool bottomUp = true;
    int bitsPerPixel = 0;
    uint32_t pixelOffset = 0;
    size_t stride = 0;
};

Result<BitmapLayout> ReadLayout(const std::vector<uint8_t>& bytes) {
    if (bytes.size() < kBitmapHeadersSize || bytes[0] != 'B' || bytes[1] != 'M') {
        return Result<BitmapLayout>::fail("Not a bitmap file");
    }
    BitmapLayout layout;
    layout.pixelOffset = GetU32(bytes, 10);
    const int64_t width = static_cast<int32_t>(GetU32(bytes, 18));
    // A negative height marks a top-down bitmap; in 64 bits even the smallest one negates.
    const int64_t rawHeight = static_cast<int32_t>(GetU32(bytes, 22));
    const int64_t height = rawHeight > 0 ? rawHeight : -rawHeight;
    layout.bottomUp = rawHeight > 0;
    layout.bitsPerPixel = GetU16(bytes, 28);
    const uint32_t compression = GetU32(bytes, 30);
    if (width <= 0 || height <= 0 || (layout.bitsPerPixel != 32 && layout.bitsPerPixel != 24) ||
        (compression != 0 && compression != 3)) {
        return Result<BitmapLayout>::fail("Unsupported bitmap format");
    }
    if (Status size = CheckImageSize(width, height); !size) {
        return size.error();
    }
    layout.width = static_cast<int>(width);
    layout.height = static_cast<int>(height);
    layout.stride =
        (static_cast<size_t>(layout.width) * static_cast<size_t>(layout.bitsPerPixel) / 8 + 3) &
        ~size_t{3};
    if (layout.pixelOffset < kBitmapHeadersSize || bytes.size() < layout.pixelOffset ||
        (bytes.size() - layout.pixelOffset) / layout.stride < static_cast<size_t>(layout.height)) {
        return Result<BitmapLayout>::fail("Truncated bitmap file");
    }
    return layout;
}

}  // namespace

BitmapFile BitmapFile::Blank(int width, int height) {
    BitmapFile bitmap = Unfilled(width, height);
    std::fill(bitmap.bytes_.begin() + kBitmapHeadersSize, bitmap.bytes_.end(), uint8_t{0});
    return bitmap;
}

BitmapFile BitmapFile::Unfilled(int width, int height) {
    const uint32_t imageSize =
        static_cast<uint32_t>(width) * kBytesPerPixel * static_cast<uint32_t>(height);
    ByteBuffer bytes;
    bytes.resize(kBitmapHeadersSize + imageSize);
    std::fill(bytes.begin(), bytes.begin() + kBitmapHeadersSize, uint8_t{0});
    bytes[0] = 'B';
    bytes[1] = 'M';
    PutU32(bytes, 2, kBitmapHeadersSize + imageSize);
    PutU32(bytes, 10, kBitmapHeadersSize);
    PutU32(bytes, 14, 40);
    PutU32(bytes, 18, static_cast<uint32_t>(width));
    PutU32(bytes, 22, static_cast<uint32_t>(height));
    PutU16(bytes, 26, 1);
    PutU16(bytes, 28, 32);
    PutU32(bytes, 30, 0);
    PutU32(bytes, 34, imageSize);
    return BitmapFile(width, height, std::move(bytes));
}

ImageView BitmapFile::view() const {
    const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(width_) * kBytesPerPixel;
    const uint8_t* bottom = bytes_.data() + kBitmapHeadersSize;
    return ImageView{bottom + pitch * (height_ - 1), width_, height_, -pitch};
}

uint8_t* BitmapFile::row(int y) {
    const std::ptrdiff_t pitch = static_cast<std::ptrdiff_t>(width_) * kBytesPerPixel;
    return bytes_.data() + kBitmapHeadersSize + pitch * (height_ - 1 - y);
}

Result<Image> BitmapFile::Decode(const std::vector<uint8_t>& bytes) {
    auto layout = ReadLayout(bytes);
    if (!layout) {
        return layout.error();
    }
    const BitmapLayout& l = layout.value();
    Image image(l.width, l.height);
    const size_t pixelBytes = static_cast<size_t>(l.bitsPerPixel / 8);
    for (int y = 0; y < l.height; ++y) {
        const size_t storedRow = static_cast<size_t>(l.bottomUp ? l.height - 1 - y : y);
        const uint8_t* in = bytes.data() + l.pixelOffset + storedRow * l.stride;
        uint8_t* out = image.row(y);
        for (int x = 0; x < l.width; ++x, in += pixelBytes, out += kBytesPerPixel) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 0;
        }
    }
    return image;
}

Status SaveVectorToFile(const std::string& path, std::span<const uint8_t> buffer) {
    const std::string_view bytes(reinterpret_cast<const char*>(buffer.data()), buffer.size());
    const Status saved = SystemFileIo().writeFile(path, bytes, 0644);
    if (saved) {
        return saved;
    }
    const std::string what =
        FailedToOpen(saved.error()) ? "can't open file " : "can't write to file ";
    return Status::fail("SaveVectorToFile : " + what + path, saved.error().code);
}

}  // namespace tx

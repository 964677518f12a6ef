#include "platform/x11/pixel_format.h"

#include <bit>
#include <cstring>
#include <string>

namespace tx {
namespace {

// Takes one colour channel out of a pixel value and scales it to 0..255.
class ChannelReader {
  public:
    // A mask of 0 reads as black.
    explicit ChannelReader(uint32_t mask)
        : mask_(mask),
          shift_(mask == 0 ? 0 : std::countr_zero(mask)),
          maximum_(mask == 0 ? 1 : mask >> std::countr_zero(mask)) {}

    uint8_t operator()(uint32_t pixel) const {
        const uint64_t value = (pixel & mask_) >> shift_;
        return static_cast<uint8_t>((value * 255 + maximum_ / 2) / maximum_);
    }

  private:
    uint32_t mask_;
    int shift_;
    uint32_t maximum_;
};

bool IsContiguous(uint32_t mask) {
    return mask != 0 && std::has_single_bit((mask >> std::countr_zero(mask)) + 1);
}

uint32_t ReadPixel(const uint8_t* bytes, int count, bool mostSignificantFirst) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i) {
        const int shift = 8 * (mostSignificantFirst ? count - 1 - i : i);
        value |= static_cast<uint32_t>(bytes[i]) << shift;
    }
    return value;
}

void ConvertRow(const PixelFormat& format, const uint8_t* in, int width, uint8_t* out) {
    const ChannelReader red(format.redMask);
    const ChannelReader green(format.greenMask);
    const ChannelReader blue(format.blueMask);
    const int bytesPerPixel = format.bitsPerPixel / 8;
    for (int x = 0; x < width; ++x, in += bytesPerPixel, out += 4) {
        const uint32_t pixel = ReadPixel(in, bytesPerPixel, format.mostSignificantByteFirst);
        out[0] = blue(pixel);
        out[1] = green(pixel);
        out[2] = red(pixel);
        out[3] = 0;
    }
}

}  // namespace

bool IsBgrx(const PixelFormat& format) {
    return format.bitsPerPixel == 32 && !format.mostSignificantByteFirst &&
           format.redMask == 0xff0000 && format.greenMask == 0x00ff00 &&
           format.blueMask == 0x0000ff;
}

Status CheckConvertible(const PixelFormat& format) {
    const int bits = format.bitsPerPixel;
    if (bits != 16 && bits != 24 && bits != 32) {
        return Status::fail("Unsupported pixel size: " + std::to_string(bits) + " bits");
    }
    if (!IsContiguous(format.redMask) || !IsContiguous(format.greenMask) ||
        !IsContiguous(format.blueMask)) {
        return Status::fail("Unsupported pixel format: not a true-colour visual");
    }
    return Status::ok();
}

void ConvertToBgrx(const PixelFormat& format, const uint8_t* source, std::ptrdiff_t sourcePitch,
                   int width, int height, uint8_t* target, std::ptrdiff_t targetPitch) {
    const bool plainCopy = IsBgrx(format);
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const uint8_t* in = source + sourcePitch * y;
        uint8_t* out = target + targetPitch * y;
        if (plainCopy) {
            std::memcpy(out, in, rowBytes);
        } else {
            ConvertRow(format, in, width, out);
        }
    }
}

}  // namespace tx

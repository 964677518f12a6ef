#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/result.h"

namespace tx {

// How an X image stores its pixels (a TrueColor or DirectColor visual).
struct PixelFormat {
    int bitsPerPixel = 32;
    bool mostSignificantByteFirst = false;
    uint32_t redMask = 0xff0000;
    uint32_t greenMask = 0x00ff00;
    uint32_t blueMask = 0x0000ff;
};

// Whether rows of this format already are 32-bit blue, green, red, unused (a plain copy).
bool IsBgrx(const PixelFormat& format);

// Fails with a message for formats ConvertToBgrx cannot read: 16, 24 and 32 bits per pixel with
// one contiguous mask per colour are supported.
Status CheckConvertible(const PixelFormat& format);

// Converts width x height pixels of a convertible format to 32-bit blue, green, red, 0; a pitch is
// the distance in bytes from one row to the next (negative for bottom-up).
void ConvertToBgrx(const PixelFormat& format, const uint8_t* source, std::ptrdiff_t sourcePitch,
                   int width, int height, uint8_t* target, std::ptrdiff_t targetPitch);

}  // namespace tx

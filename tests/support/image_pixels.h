#pragma once

// Pixels of test images: set, read, fill and compare in BGR order.

#include <array>
#include <cstdint>
#include <initializer_list>

#include "capture/image.h"

namespace tx::test {

using Bgr = std::array<int, 3>;

inline void SetPixel(Image& image, int x, int y, Bgr colour) {
    uint8_t* pixel = image.row(y) + static_cast<std::ptrdiff_t>(x) * kBytesPerPixel;
    for (int c = 0; c < 3; ++c) {
        pixel[c] = static_cast<uint8_t>(colour[static_cast<size_t>(c)]);
    }
}

inline Bgr PixelAt(const ImageView& image, int x, int y) {
    const uint8_t* pixel = image.row(y) + static_cast<std::ptrdiff_t>(x) * kBytesPerPixel;
    return {pixel[0], pixel[1], pixel[2]};
}

inline Bgr PixelAt(const Image& image, int x, int y) {
    return PixelAt(image.view(), x, y);
}

inline Image Uniform(int width, int height, Bgr colour) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SetPixel(image, x, y, colour);
        }
    }
    return image;
}

// A grey image from its values, row by row.
inline Image Grey(int width, int height, std::initializer_list<int> values) {
    Image image(width, height);
    auto value = values.begin();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, ++value) {
            SetPixel(image, x, y, {*value, *value, *value});
        }
    }
    return image;
}

// The largest difference of any channel between two images of the same size.
inline int LargestDifference(const Image& a, const Image& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const Bgr p = PixelAt(a, x, y);
            const Bgr q = PixelAt(b, x, y);
            for (size_t c = 0; c < 3; ++c) {
                const int d = p[c] > q[c] ? p[c] - q[c] : q[c] - p[c];
                largest = d > largest ? d : largest;
            }
        }
    }
    return largest;
}

}  // namespace tx::test

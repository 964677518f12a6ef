#include "tools/imgblur/box_blur.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tx {
namespace {

constexpr int kChannels = 3;
constexpr int kPasses = 3;
// At level 1 the radius is one pixel per this many pixels of the shorter side.
constexpr int64_t kPixelsPerRadiusStep = 540;

// One box pass over `count` pixels that lie `stride` bytes apart, starting at `first`. `line`
// is scratch space for one copy of the pixels.
void BlurLine(uint8_t* first, int count, std::ptrdiff_t stride, int radius,
              std::vector<uint8_t>& line) {
    line.resize(static_cast<size_t>(count) * kChannels);
    for (int i = 0; i < count; ++i) {
        std::copy_n(first + stride * i, kChannels,
                    line.data() + static_cast<size_t>(i) * kChannels);
    }
    const auto at = [&](int i, int c) {
        return static_cast<uint32_t>(
            line[static_cast<size_t>(std::clamp(i, 0, count - 1)) * kChannels +
                 static_cast<size_t>(c)]);
    };
    const uint32_t window = 2 * static_cast<uint32_t>(radius) + 1;
    for (int c = 0; c < kChannels; ++c) {
        uint32_t sum = 0;
        for (int i = -radius; i <= radius; ++i) {
            sum += at(i, c);
        }
        for (int i = 0; i < count; ++i) {
            first[stride * i + c] = static_cast<uint8_t>((sum + window / 2) / window);
            sum += at(i + radius + 1, c);
            sum -= at(i - radius, c);
        }
    }
}

}  // namespace

void BoxBlur(Image& image, int radius) {
    if (image.empty() || radius <= 0) {
        return;
    }
    std::vector<uint8_t> line;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (int y = 0; y < image.height(); ++y) {
            BlurLine(image.row(y), image.width(), kBytesPerPixel, radius, line);
        }
        for (int x = 0; x < image.width(); ++x) {
            BlurLine(image.row(0) + static_cast<std::ptrdiff_t>(x) * kBytesPerPixel, image.height(),
                     image.pitch(), radius, line);
        }
    }
}

int BlurRadius(int level, int width, int height) {
    const int64_t shorter = std::max(1, std::min(width, height));
    const int64_t longer = std::max(1, std::max(width, height));
    const int64_t radius =
        static_cast<int64_t>(std::max(level, 0)) * shorter / kPixelsPerRadiusStep;
    return static_cast<int>(std::clamp<int64_t>(radius, 1, longer));
}

}  // namespace tx

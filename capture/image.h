#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tx {

// Pixels of 4 bytes in the order blue, green, red, unused.
inline constexpr int kBytesPerPixel = 4;

// A read-only view of 32-bit pixels. `pitch` is the distance in bytes from one row to the next
// one below it on screen; it is negative for a bottom-up buffer viewed from its top row.
struct ImageView {
    const uint8_t* top = nullptr;  // the first byte of the top row
    int width = 0;
    int height = 0;
    std::ptrdiff_t pitch = 0;

    const uint8_t* row(int y) const { return top + pitch * y; }
    bool empty() const { return width <= 0 || height <= 0 || top == nullptr; }
};

// An owned top-down image of 32-bit pixels.
class Image {
  public:
    Image() = default;
    Image(int width, int height)
        : width_(width),
          height_(height),
          pixels_(static_cast<size_t>(width) * static_cast<size_t>(height) * kBytesPerPixel) {}

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    std::ptrdiff_t pitch() const { return static_cast<std::ptrdiff_t>(width_) * kBytesPerPixel; }
    uint8_t* row(int y) { return pixels_.data() + pitch() * y; }
    const uint8_t* row(int y) const { return pixels_.data() + pitch() * y; }
    std::vector<uint8_t>& pixels() { return pixels_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }

    ImageView view() const { return ImageView{pixels_.data(), width_, height_, pitch()}; }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
};

}  // namespace tx

#include "tools/nirshot/root_region_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

namespace tx {
namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};
using XImageHandle = std::unique_ptr<XImage, ImageDestroyer>;

// Set by the error handler while a read is under way; the default handler would end the process.
bool g_requestFailed = false;

int RecordError(Display*, XErrorEvent*) {
    g_requestFailed = true;
    return 0;
}

// One colour channel of a pixel value: where its bits lie and how many there are.
struct ChannelMask {
    int shift = 0;
    int bits = 0;

    explicit ChannelMask(unsigned long mask)
        : shift(mask ? std::countr_zero(mask) : 0), bits(std::popcount(mask)) {}

    uint8_t byteOf(unsigned long pixel) const {
        if (bits == 0) {
            return 0;
        }
        const unsigned long value = (pixel >> shift) & ((1ul << bits) - 1);
        return bits >= 8 ? static_cast<uint8_t>(value >> (bits - 8))
                         : static_cast<uint8_t>(value * 255 / ((1ul << bits) - 1));
    }
};

bool IsBgrx(const XImage& image) {
    return image.bits_per_pixel == 32 && image.byte_order == LSBFirst &&
           image.red_mask == 0xFF0000 && image.green_mask == 0xFF00 && image.blue_mask == 0xFF;
}

Image ToBgrx(XImage& source) {
    Image image(source.width, source.height);
    const bool direct = IsBgrx(source);
    const ChannelMask red(source.red_mask);
    const ChannelMask green(source.green_mask);
    const ChannelMask blue(source.blue_mask);
    for (int y = 0; y < source.height; ++y) {
        uint8_t* out = image.row(y);
        if (direct) {
            std::memcpy(out, source.data + static_cast<std::ptrdiff_t>(y) * source.bytes_per_line,
                        static_cast<size_t>(image.pitch()));
            continue;
        }
        for (int x = 0; x < source.width; ++x, out += kBytesPerPixel) {
            const unsigned long pixel = XGetPixel(&source, x, y);
            out[0] = blue.byteOf(pixel);
            out[1] = green.byteOf(pixel);
            out[2] = red.byteOf(pixel);
            out[3] = 0;
        }
    }
    return image;
}

// The region cut to the root window's area; empty when they do not meet.
ScreenRegion ClipToRoot(const ScreenRegion& region, int rootWidth, int rootHeight) {
    const int64_t left = std::max<int64_t>(region.x, 0);
    const int64_t top = std::max<int64_t>(region.y, 0);
    const int64_t right = std::min<int64_t>(int64_t{region.x} + region.width, rootWidth);
    const int64_t bottom = std::min<int64_t>(int64_t{region.y} + region.height, rootHeight);
    if (right <= left || bottom <= top) {
        return {};
    }
    return ScreenRegion{static_cast<int>(left), static_cast<int>(top),
                        static_cast<int>(right - left), static_cast<int>(bottom - top)};
}

}  // namespace

Result<Image> CaptureRootRegion(const std::string& displayName, const ScreenRegion& region) {
    DisplayHandle display(XOpenDisplay(displayName.empty() ? nullptr : displayName.c_str()));
    if (!display) {
        return Result<Image>::fail(
            "Cannot open the display " +
            std::string(XDisplayName(displayName.empty() ? nullptr : displayName.c_str())));
    }
    const Window root = DefaultRootWindow(display.get());
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(display.get(), root, &attributes) == 0) {
        return Result<Image>::fail("Cannot read the root window's size");
    }
    const ScreenRegion clipped = ClipToRoot(region, attributes.width, attributes.height);
    if (clipped.width <= 0) {
        return Result<Image>::fail("The region lies outside the screen");
    }
    g_requestFailed = false;
    const auto previous = XSetErrorHandler(RecordError);
    XImageHandle image(XGetImage(display.get(), root, clipped.x, clipped.y,
                                 static_cast<unsigned>(clipped.width),
                                 static_cast<unsigned>(clipped.height), AllPlanes, ZPixmap));
    XSync(display.get(), False);
    XSetErrorHandler(previous);
    if (!image || g_requestFailed) {
        return Result<Image>::fail("Cannot read the screen");
    }
    return ToBgrx(*image);
}

}  // namespace tx

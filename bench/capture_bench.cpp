// The capture benchmark's own program.
//
//   capture_bench paint            fills the root window's background with a photo-like picture
//   capture_bench shot <out.jpg>   one capture as the client makes it: engine, JPEG and thumbnail
//   capture_bench loop <n>         capture + JPEG n times in one process; milliseconds per shot
//   capture_bench floor <n>        XShmGetImage of the root window + tjCompress2 alone, n times
//   capture_bench parts <n>        milliseconds of each step of a capture

#include <turbojpeg.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "capture/capture_engine.h"
#include "capture/image_scaling.h"
#include "capture/jpeg_file.h"
#include "capture/screenshot_files.h"
#include "capture/thumbnail.h"
#include "platform/x11/x11_screen_source.h"
#include "platform/x11/xlib.h"

namespace {

using Clock = std::chrono::steady_clock;

int Fail(const std::string& message) {
    std::fprintf(stderr, "capture_bench: %s\n", message.c_str());
    return 1;
}

// A deterministic picture with gradients, edges and noise, so JPEG has real work to do.
uint32_t PixelAt(int x, int y, uint32_t& noise) {
    noise = noise * 1664525u + 1013904223u;
    const int block = ((x / 97) + (y / 61)) % 5;
    const auto r = static_cast<uint32_t>((x * 255 / 1920 + block * 40) & 0xFF);
    const auto g = static_cast<uint32_t>((y * 255 / 1080 + (noise >> 28)) & 0xFF);
    const auto b = static_cast<uint32_t>(((x ^ y) + (noise >> 26)) & 0xFF);
    return (r << 16) | (g << 8) | b;
}

int Paint() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return Fail("cannot open the display");
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen);
    const int height = DisplayHeight(display, screen);
    const Pixmap pixmap =
        XCreatePixmap(display, root, static_cast<unsigned>(width), static_cast<unsigned>(height),
                      static_cast<unsigned>(DefaultDepth(display, screen)));
    XImage* image = XGetImage(display, root, 0, 0, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
        return Fail("cannot read the root window");
    }
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            XPutPixel(image, x, y, PixelAt(x, y, noise));
        }
    }
    const GC gc = XCreateGC(display, pixmap, 0, nullptr);
    XPutImage(display, pixmap, gc, image, 0, 0, 0, 0, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    XSetWindowBackgroundPixmap(display, root, pixmap);
    XClearWindow(display, root);
    XFreeGC(display, gc);
    XDestroyImage(image);
    XFreePixmap(display, pixmap);
    XSync(display, False);
    XCloseDisplay(display);
    return 0;
}

// The engine's capture of the whole screen and its JPEG, kept in memory: what the floor measures.
bool ShotInMemory(tx::ScreenSource& source) {
    auto bitmap = tx::CaptureVirtualScreen(source);
    return bitmap && tx::EncodeJpeg(bitmap->view()).isOk();
}

int Shot(const std::string& out) {
    tx::X11ScreenSource source;
    auto bitmap = tx::CaptureVirtualScreen(source);
    if (!bitmap) {
        return Fail(bitmap.message());
    }
    const tx::ScreenshotFilesResult files =
        tx::SaveScreenshotFiles(bitmap->view(), out, out + ".thumb.jpg");
    return files.screenshot ? 0 : Fail(files.screenshot.message());
}

// Milliseconds of each step of one capture, for finding where the time goes.
int Parts(int count) {
    tx::X11ScreenSource source;
    if (!ShotInMemory(source)) {  // warm-up: connection, shared memory
        return Fail("capture failed");
    }
    double capture = 0, encode = 0, thumb = 0;
    for (int i = 0; i < count; ++i) {
        const auto t0 = Clock::now();
        auto bitmap = tx::CaptureVirtualScreen(source);
        const auto t1 = Clock::now();
        if (!bitmap) {
            return Fail(bitmap.message());
        }
        auto jpeg = tx::EncodeJpeg(bitmap->view());
        const auto t2 = Clock::now();
        auto small =
            tx::AreaAverageScale(bitmap->view(), tx::kThumbnailWidth, tx::kThumbnailHeight);
        const auto t3 = Clock::now();
        capture += std::chrono::duration<double, std::milli>(t1 - t0).count();
        encode += std::chrono::duration<double, std::milli>(t2 - t1).count();
        thumb += std::chrono::duration<double, std::milli>(t3 - t2).count();
    }
    std::printf("capture %.2f ms, jpeg %.2f ms, thumbnail %.2f ms\n", capture / count,
                encode / count, thumb / count);
    return 0;
}

int Loop(int count) {
    tx::X11ScreenSource source;
    if (!ShotInMemory(source)) {  // warm-up: connection, shared memory
        return Fail("capture failed");
    }
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        ShotInMemory(source);
    }
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    std::printf("%.3f\n", elapsed.count() / count);
    return 0;
}

// The least any capture of the whole screen to JPEG can cost: one shared-memory read of the root
// window and one compression, nothing else.
int Floor(int count) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || !XShmQueryExtension(display)) {
        return Fail("no display with shared memory");
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const auto width = static_cast<unsigned>(DisplayWidth(display, screen));
    const auto height = static_cast<unsigned>(DisplayHeight(display, screen));
    XShmSegmentInfo info{};
    XImage* image = XShmCreateImage(display, DefaultVisual(display, screen),
                                    static_cast<unsigned>(DefaultDepth(display, screen)), ZPixmap,
                                    nullptr, &info, width, height);
    info.shmid =
        shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
    info.shmaddr = image->data = static_cast<char*>(shmat(info.shmid, nullptr, 0));
    info.readOnly = False;
    XShmAttach(display, &info);
    XSync(display, False);
    shmctl(info.shmid, IPC_RMID, nullptr);

    tjhandle compressor = tjInitCompress();
    std::vector<unsigned char> buffer(
        tjBufSize(static_cast<int>(width), static_cast<int>(height), TJSAMP_420));
    auto once = [&] {
        XShmGetImage(display, root, image, 0, 0, AllPlanes);
        unsigned char* out = buffer.data();
        unsigned long size = buffer.size();
        tjCompress2(compressor, reinterpret_cast<unsigned char*>(image->data),
                    static_cast<int>(width), image->bytes_per_line, static_cast<int>(height),
                    TJPF_BGRX, &out, &size, TJSAMP_420, tx::kJpegQuality, TJFLAG_NOREALLOC);
    };
    once();
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        once();
    }
    const std::chrono::duration<double, std::milli> elapsed = Clock::now() - start;
    std::printf("%.3f\n", elapsed.count() / count);

    tjDestroy(compressor);
    XShmDetach(display, &info);
    XDestroyImage(image);
    shmdt(info.shmaddr);
    XCloseDisplay(display);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "paint") {
        return Paint();
    }
    if (mode == "shot" && argc == 3) {
        return Shot(argv[2]);
    }
    if (mode == "parts" && argc == 3) {
        return Parts(std::max(1, std::atoi(argv[2])));
    }
    if ((mode == "loop" || mode == "floor") && argc == 3) {
        const int count = std::max(1, std::atoi(argv[2]));
        return mode == "loop" ? Loop(count) : Floor(count);
    }
    std::fprintf(
        stderr, "usage: capture_bench paint | shot <out.jpg> | loop <n> | floor <n> | parts <n>\n");
    return 64;
}

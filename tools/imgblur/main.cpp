// imgblur <path> <level>: blurs the JPEG file at <path> in place; the strength grows with
// <level>. The file is replaced in one step, so it is never partial or missing.

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "capture/jpeg_file.h"
#include "tools/imgblur/box_blur.h"

namespace {

bool ParseLevel(std::string_view text, int& level) {
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, level);
    return !text.empty() && error == std::errc() && rest == end;
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "imgblur: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        return Fail("usage: imgblur <path> <level>");
    }
    const std::string path = argv[1];
    int level = 0;
    if (!ParseLevel(argv[2], level)) {
        return Fail(std::string("bad level: ") + argv[2]);
    }
    tx::Result<tx::Image> image = tx::LoadJpeg(path);
    if (!image) {
        return Fail(image.message());
    }
    tx::Image& pixels = image.value();
    tx::BoxBlur(pixels, tx::BlurRadius(level, pixels.width(), pixels.height()));
    if (tx::Status saved = tx::SaveJpeg(path, pixels.view()); !saved) {
        return Fail(saved.message());
    }
    return 0;
}

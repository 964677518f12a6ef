#include "engine/slot_image_files.h"

#include <charconv>

#include "capture/image_file_names.h"

namespace tx {

std::optional<int64_t> SlotImageFiles::LogTimeOf(std::string_view text) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 0) {
        return std::nullopt;
    }
    return value;
}

bool SlotImageFiles::screenshotExists(std::string_view logTime) const {
    const std::optional<int64_t> t = LogTimeOf(logTime);
    return t && files_.fileSize(ScreenshotPath(imageFolder_, *t)).isOk();
}

bool SlotImageFiles::webcamImageExists(std::string_view logTime) const {
    const std::optional<int64_t> t = LogTimeOf(logTime);
    return t && files_.fileSize(WebcamImagePath(imageFolder_, *t)).isOk();
}

std::optional<SlotImagePaths> SlotImageFiles::paths(std::string_view logTime) const {
    const std::optional<int64_t> t = LogTimeOf(logTime);
    if (!t) {
        return std::nullopt;
    }
    return SlotImagePaths{ScreenshotPath(imageFolder_, *t), ThumbnailPath(imageFolder_, *t),
                          WebcamImagePath(imageFolder_, *t)};
}

void SlotImageFiles::discard(std::string_view logTime) {
    const std::optional<SlotImagePaths> images = paths(logTime);
    if (!images) {
        return;
    }
    std::string bitmap = images->webcam;
    bitmap.replace(bitmap.size() - 4, 4, ".dib");
    for (const std::string& path :
         {images->screenshot, images->thumbnail, bitmap, images->webcam}) {
        (void)files_.removeFile(path);
    }
}

}  // namespace tx

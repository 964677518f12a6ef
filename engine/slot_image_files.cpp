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

void SlotImageFiles::discard(std::string_view logTime) {
    const std::optional<int64_t> t = LogTimeOf(logTime);
    if (!t) {
        return;
    }
    for (const std::string& path :
         {ScreenshotPath(imageFolder_, *t), ThumbnailPath(imageFolder_, *t),
          WebcamImagePath(imageFolder_, *t)}) {
        (void)files_.removeFile(path);
    }
}

}  // namespace tx

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_io.h"
#include "queue/slot_images.h"

namespace tx {

// A slot's images in the image folder: the screenshot, its thumbnail and the webcam image,
// named after the slot's log time.
class SlotImageFiles final : public SlotImages {
  public:
    SlotImageFiles(std::string imageFolder, FileIo& files)
        : imageFolder_(std::move(imageFolder)), files_(files) {}

    // A log time that is not a plain decimal number names no images.
    bool screenshotExists(std::string_view logTime) const override;
    bool webcamImageExists(std::string_view logTime) const override;
    std::optional<SlotImagePaths> paths(std::string_view logTime) const override;
    void discard(std::string_view logTime) override;

  private:
    static std::optional<int64_t> LogTimeOf(std::string_view text);

    std::string imageFolder_;
    FileIo& files_;
};

}  // namespace tx

#include "capture/thumbnail.h"

#include "capture/image_scaling.h"
#include "capture/jpeg_file.h"

namespace tx {

Status SaveAreaAverageThumbnail(const ImageView& image, const std::string& path) {
    const std::optional<Image> thumbnail =
        AreaAverageScale(image, kThumbnailWidth, kThumbnailHeight);
    if (!thumbnail) {
        return Status::fail("No area-average thumbnail of a " + std::to_string(image.width) +
                            " x " + std::to_string(image.height) + " image");
    }
    return SaveJpeg(path, thumbnail->view());
}

Status SaveHalftoneThumbnail(const ImageView& image, const std::string& path) {
    const Image thumbnail = HalftoneScale(image, kThumbnailWidth, kThumbnailHeight);
    if (thumbnail.empty()) {
        return Status::fail("No thumbnail of an empty image");
    }
    return SaveJpeg(path, thumbnail.view());
}

}  // namespace tx

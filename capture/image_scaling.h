#pragma once

#include <optional>

#include "capture/image.h"

namespace tx {

inline constexpr int kThumbnailWidth = 128;
inline constexpr int kThumbnailHeight = 102;

// Area-average scaling with weights in units of 1/4096 per axis (1/2^24 per pixel), taken as the
// top byte of each 32-bit channel sum. No result when one dimension grows and the other shrinks.
std::optional<Image> AreaAverageScale(const ImageView& source, int width, int height);

// A high-quality resampling for any pair of sizes (each output pixel averages the source area it
// covers, with bilinear filtering when enlarging).
Image HalftoneScale(const ImageView& source, int width, int height);

}  // namespace tx

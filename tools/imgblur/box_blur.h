#pragma once

#include "capture/image.h"

namespace tx {

// Blurs the image in place with three passes of a box filter of the given radius in both
// directions (close to a Gaussian blur). Pixels beyond the edges repeat the edge pixel.
void BoxBlur(Image& image, int radius);

// The blur radius for a strength level: it grows with the level and the image size; a level of
// 0 or less gives the lightest blur, radius 1.
int BlurRadius(int level, int width, int height);

}  // namespace tx

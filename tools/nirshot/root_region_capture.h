#pragma once

#include <string>

#include "capture/image.h"
#include "platform/result.h"

namespace tx {

struct ScreenRegion {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Reads the part of `region` that lies on the root window of the display named `displayName`
// (the environment's display when empty) as 32-bit pixels. Fails when the display cannot be
// opened, the region misses the root window or the server refuses the read.
Result<Image> CaptureRootRegion(const std::string& displayName, const ScreenRegion& region);

}  // namespace tx

#pragma once

#include <cstdint>
#include <string>

#include "foundation/logger.h"

namespace tx {

// Rewrites the screenshot "screen_<t>.jpg" in `imageFolder` scaled by `ratio` (each side
// truncated toward zero), replacing it in one step. The first log line names the shrunk copy
// "screentemp_<t>.jpg", as the logs always have, but the shrunk image goes straight over the
// screenshot and no such file is made. A ratio of exactly 1.0 leaves everything as it is; so does a
// ratio that is not positive or that would leave no pixels, and every failure, each with a log
// line. The thumbnail is never touched.
void SS_DoShrinkImageSize(const std::string& imageFolder, int64_t t, double ratio, Logger& logger);

}  // namespace tx

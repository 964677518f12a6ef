#pragma once

#include <string_view>

#include "foundation/logger.h"
#include "protocol/project_record.h"

namespace tx {

// Applies a reply's privacy options (read by field name) to a project's settings:
// `privacy_options` (two digits: manager override, privacy; each the character's code minus that
// of "0"), `allow_discard_time` (empty gives yes, else yes for "1"), `allow_add_offline` (empty
// gives no, else yes for "1"), `num_screenshots` (when not empty) and `multiple_screenshots`
// (yes/no, default no), which sets the process-wide `multipleScreenshots` option. Traces
// "MultipleScreenShots=%d, NumberScreenShots=%d" under "ProcessPrivacyOptions".
void ProcessPrivacyOptions(std::string_view reply, ProjectSettings& settings,
                           bool& multipleScreenshots, Logger& log);

// Applies a reply's capture options: `enable_screenshot_capture` (yes/no, default yes),
// `need_blur_image` (yes/no, default no) and `blur_index` (number, default 5).
void ApplyCaptureOptions(std::string_view reply, ProjectSettings& settings);

}  // namespace tx

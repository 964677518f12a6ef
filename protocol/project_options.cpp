#include "protocol/project_options.h"

#include <string>

#include "foundation/config_values.h"
#include "protocol/reply_fields.h"

namespace tx {
namespace {

void ApplyPrivacyDigits(std::string_view digits, ProjectSettings& settings) {
    if (digits.empty()) {
        return;
    }
    settings.managerOverride = digits[0] - '0';
    // A one-character value says nothing about the privacy flag.
    if (digits.size() > 1) {
        settings.privacy = digits[1] - '0';
    }
}

// Empty gives `whenEmpty`; otherwise yes exactly for "1".
bool OneMeansYes(std::string_view value, bool whenEmpty) {
    return value.empty() ? whenEmpty : value == "1";
}

}  // namespace

void ProcessPrivacyOptions(std::string_view reply, ProjectSettings& settings,
                           bool& multipleScreenshots, Logger& log) {
    ApplyPrivacyDigits(FindField(reply, "privacy_options"), settings);
    settings.discardTime = OneMeansYes(FindField(reply, "allow_discard_time"), true);
    settings.offlineTime = OneMeansYes(FindField(reply, "allow_add_offline"), false);
    multipleScreenshots = ParseYesNo(FindField(reply, "multiple_screenshots"), false);
    const std::string perSlot = FindField(reply, "num_screenshots");
    if (!perSlot.empty()) {
        settings.screenshotsPerSlot = ParseNumber(perSlot, 0);
    }
    log.trace("ProcessPrivacyOptions",
              "MultipleScreenShots=" + std::to_string(multipleScreenshots ? 1 : 0) +
                  ", NumberScreenShots=" + std::to_string(settings.screenshotsPerSlot));
}

void ApplyCaptureOptions(std::string_view reply, ProjectSettings& settings) {
    settings.screenshotCapture = ParseYesNo(FindField(reply, "enable_screenshot_capture"), true);
    settings.blur = ParseYesNo(FindField(reply, "need_blur_image"), false);
    settings.blurIndex = ParseNumber(FindField(reply, "blur_index"), 5);
}

}  // namespace tx

#include "engine/screenshot_slot_capturer.h"

#include "capture/image_shrink.h"
#include "capture/screenshot_taker.h"
#include "protocol/project_record.h"

namespace tx {

bool ScreenshotSlotCapturer::capture(int64_t logTime, const ProjectRecord& project) {
    const ScreenshotProjectOptions options{project.settings.screenshotCapture,
                                           project.settings.blur, project.settings.blurIndex};
    if (taker_.DoTakeScreenshot(logTime, options) != 0) {
        return false;
    }
    SS_DoShrinkImageSize(imageFolder_, logTime, reduceRatio_, log_);
    return true;
}

}  // namespace tx

#include "ui/model/status_strip_model.h"

#include "ui/model/text_cut.h"

namespace tx {

StatusStripContent StatusStripContents(const StatusStripInputs& in) {
    StatusStripContent shown;
    if (!in.notice.empty()) {
        shown.title = in.notice;
    } else {
        shown.title = in.productName +
                      (in.suspended ? " is currently suspended" : " is currently logging time");
    }
    shown.project = CutWithEllipsis(in.projectName, kStatusStripNameChars);
    shown.task = CutWithEllipsis(in.taskName, kStatusStripNameChars);
    shown.hint = in.timeWidgetVisible ? "" : "Right click icon for actions";
    shown.textColour = in.suspended ? kStatusSuspendedText : kStatusActiveText;
    return shown;
}

int NoticeSeconds(int kind) {
    return kind == 0 ? kDefaultNoticeSeconds : kind;
}

int ShownSeconds(int seconds, bool pinned) {
    return pinned ? 0 : seconds;
}

void StatusStripCountdown::start(int seconds) {
    seconds_ = seconds > 0 ? seconds : 0;
    ticks_ = 0;
}

bool StatusStripCountdown::tick() {
    if (!running()) {
        return false;
    }
    ++ticks_;
    return ticks_ > seconds_;
}

Spot StatusStripSpot(const Box& workArea, int width, int height,
                     const std::optional<Box>& timeWidget) {
    if (timeWidget) {
        // 64 bits: the middle of a work area whose numbers come from the desktop.
        const bool upperHalf =
            int64_t{timeWidget->y} * 2 < int64_t{workArea.y} * 2 + workArea.height;
        const int y = upperHalf ? timeWidget->y + timeWidget->height + kStatusStripMargin
                                : timeWidget->y - kStatusStripMargin - height;
        return Spot{timeWidget->x, y};
    }
    return Spot{workArea.x + workArea.width - width - kStatusStripMargin,
                workArea.y + workArea.height - height - kStatusStripMargin};
}

}  // namespace tx

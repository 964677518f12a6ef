// The slot's screenshot after the capture fired: the capture thread, the hand-over through
// timer 15, the notification and the record thread. The slot's values travel with it from the
// moment its screenshot is taken, so no record is built from another slot's values.

#include <string>

#include "engine/activity_history_document.h"
#include "engine/capture_log_times.h"
#include "engine/ctray.h"
#include "engine/session_ui.h"
#include "engine/slot_capturer.h"
#include "engine/task_runner.h"
#include "engine/title_filter.h"
#include "foundation/config_keys.h"
#include "foundation/config_store.h"
#include "foundation/logger.h"
#include "platform/foreground_window.h"
#include "platform/screensaver_state.h"
#include "protocol/project_state.h"
#include "protocol/session_options.h"
#include "queue/screen_record_builder.h"
#include "queue/slot_images.h"
#include "queue/user_operation_history.h"

namespace tx {

namespace {

constexpr const char* kNotificationSound = "sound_02.wav";
constexpr const char* kFunction = "OnDoScreenshot";

}  // namespace

void CTray::OnDoScreenshot() {
    if (terminating_) {
        // The clock went back and the program is ending: no capture with the backward time.
        p_.loop.stopTimer(kScreenshotTimer);
        return;
    }
    p_.log.trace("OnTimer",
                 "[SCREENSHOT_EVENT] Launching process to do standard screen shot capture.");
    if (suspended_) {
        p_.log.debugTrace("OnDoScreenshot)", "Client is suspended, skip taking screenshot ");
        p_.loop.stopTimer(kScreenshotTimer);
        return;
    }
    p_.log.debugTrace(kFunction, "About to capture the foreground window name");
    const std::optional<ForegroundWindowInfo> window = p_.slots.foreground.current();
    const std::string title = window ? window->title : std::string();
    p_.log.debugTrace(kFunction, "Captured foreground window name \"" + title + "\"");
    const bool filtered = TitleMatchesFilter(p_.options.screenFilter, title);
    p_.log.debugTrace(kFunction, std::string("Is the screen filtered = ") + (filtered ? "1" : "0"));
    const int extras = currentExtras();
    p_.loop.stopTimer(kScreenshotTimer);
    if (filtered) {
        skipFilteredSlot(title, extras);
        return;
    }
    p_.log.debugTrace(kFunction, "Screenshot capture starts");
    captureSyncPending_ = true;
    timeSync_.DoTimeCheckAndSync(true, [this, title, extras](const TimeSyncOutcome& outcome) {
        captureSyncPending_ = false;
        if (!endSessionIfRebasedBelowLastSnap(outcome)) {
            captureAfterSync(title, extras, outcome.syncLocalSeconds);
        }
    });
}

void CTray::skipFilteredSlot(const std::string& title, int extras) {
    if (schedule_.UpdateLastSnapTime(serverNow())) {
        clockAdjustedShutdown();
        return;
    }
    const int64_t logTime = schedule_.lastSnapTime();
    const SlotValues slot = bindSlot(logTime, title);
    (void)p_.activity.history.addSlot({slot.project, slot.task, logTime, true});
    p_.log.debugTrace(kFunction, "Screenshot filtered and skipped");
    schedule_.ScheduleNextScreenShotCapture(logTime, extras, false, suspended_);
    p_.operations.addUserOperation("filtered", "");
}

void CTray::captureAfterSync(const std::string& title, int extras, int64_t syncLocalSeconds) {
    if (terminating_) {
        return;
    }
    if (suspended_) {
        // Suspended while the sync was out: as a capture firing while suspended, it is dropped
        // and the first interval step after resuming schedules the slot again.
        p_.log.debugTrace("OnDoScreenshot)", "Client is suspended, skip taking screenshot ");
        return;
    }
    const int64_t logTime =
        p_.slots.logTimes.reserve(schedule_.LastSnapTimeAfterSync(serverNow(), syncLocalSeconds));
    if (schedule_.UpdateLastSnapTime(logTime)) {
        clockAdjustedShutdown();
        return;
    }
    SlotValues slot = bindSlot(logTime, title);
    p_.log.debugTrace(kFunction, "About to take screenshot, timestamp=" + std::to_string(logTime));
    slot.screensaver = p_.slots.screensaver.running();
    p_.log.debugTrace(kFunction, std::string("Detected screensaver running ") +
                                     (slot.screensaver ? "true" : "false") + "  ");
    if (slot.screensaver) {
        p_.log.debugTrace(kFunction, "ScreenSave mode, no need to take screenshot");
        PostTakeScreenshot(std::move(slot));
    } else {
        p_.log.debugTrace(kFunction, "Launch thread ThreadTakeScreenshot");
        p_.slots.tasks.run([this, slot = std::move(slot)] { ThreadTakeScreenshot(slot); });
        p_.log.debugTrace(kFunction, "After launching thread ThreadTakeScreenshot");
    }
    schedule_.ScheduleNextScreenShotCapture(logTime, extras, false, suspended_);
}

SlotValues CTray::bindSlot(int64_t logTime, const std::string& title) const {
    SlotValues slot;
    slot.logTime = logTime;
    if (const std::optional<SlotImagePaths> paths =
            p_.slots.images.paths(std::to_string(logTime))) {
        slot.screenshotPath = paths->screenshot;
        slot.thumbnailPath = paths->thumbnail;
        slot.webcamPath = paths->webcam;
    }
    slot.foregroundTitle = title;
    slot.project = p_.projects.currentProject().value_or(ProjectRecord{});
    slot.task = p_.projects.currentTask();
    return slot;
}

void CTray::ThreadTakeScreenshot(SlotValues slot) {
    p_.log.debugTrace("ThreadTakeScreenshot", "Before taking screenshot");
    if (!p_.slots.capturer.capture(slot.logTime, slot.project)) {
        p_.log.trace("ThreadTakeScreenshot", "FATAL: Take Screenshot failed.");
        return;
    }
    p_.log.debugTrace("ThreadTakeScreenshot", "Finish taking screenshot");
    std::lock_guard lock(screenshotDoneMutex_);
    screenshotDone_ = std::move(slot);
}

void CTray::onPostScreenshotTimer() {
    std::optional<SlotValues> slot;
    {
        std::lock_guard lock(screenshotDoneMutex_);
        slot.swap(screenshotDone_);
    }
    if (slot) {
        p_.log.debugTrace("OnTimer(ID_TIMER_POST_SCREENSHOT)", "Start post screenshot handling");
        PostTakeScreenshot(std::move(*slot));
    }
}

void CTray::PostTakeScreenshot(SlotValues slot) {
    const bool prompt =
        slot.project.settings.screenshotCapture && slot.project.settings.discardTime &&
        p_.config.readYesNo(cfg::kScreenshotPromptOn, cfg::kDefaultScreenshotPromptOn);
    p_.log.debugTrace("PostTakeScreenshot",
                      "bScreenshotPrompt=" + std::to_string(prompt ? 1 : 0) +
                          " m_bScreenSaverRunning=" + std::to_string(slot.screensaver ? 1 : 0));
    if (!prompt || slot.screensaver) {
        startRecordThread(std::move(slot));
        return;
    }
    if (notifiedSlot_) {
        // A notification still open when the next capture is done: its slot goes first.
        p_.ui.closeScreenshotNotification();
        startRecordThread(*std::exchange(notifiedSlot_, std::nullopt));
    }
    p_.ui.closeStatusWindow();
    notifiedSlot_ = std::move(slot);
    if (p_.config.readYesNo(cfg::kPlaySoundOn, cfg::kDefaultPlaySoundOn)) {
        p_.ui.playSound(kNotificationSound, [this] { showScreenshotNotification(); });
    } else {
        showScreenshotNotification();
    }
}

void CTray::showScreenshotNotification() {
    if (!notifiedSlot_) {
        return;
    }
    const int64_t logTime = notifiedSlot_->logTime;
    p_.ui.showScreenshotNotification(
        *notifiedSlot_, [this, logTime](bool submit) { screenshotDecided(logTime, submit); });
}

void CTray::screenshotDecided(int64_t logTime, bool submit) {
    if (!notifiedSlot_ || notifiedSlot_->logTime != logTime) {
        return;
    }
    SlotValues slot = *std::exchange(notifiedSlot_, std::nullopt);
    if (submit) {
        startRecordThread(std::move(slot));
        return;
    }
    p_.log.trace("ScreenshotNotification", "Discarded the screenshot");
    p_.operations.addUserOperation("discard", "");
    p_.slots.images.discard(std::to_string(logTime));
}

void CTray::startRecordThread(SlotValues slot) {
    p_.slots.tasks.run([this, slot = std::move(slot)] { ThreadFunc(slot); });
}

void CTray::ThreadFunc(const SlotValues& slot) {
    p_.log.main("[MainThread]", "Screenshot thread in process (lock flag=TRUE)");
    p_.log.debugTrace("ThreadFunc()", "----- Entering ThreadFunc() -----");
    const bool saved = p_.slots.records.AddScreenRecord(slot).isOk();
    p_.loop.post([this, slot, saved] { recordSaveEnded(slot, saved); });
    p_.log.main("[MainThread]", "Screenshot thread ended (lock flag=FALSE)");
    p_.log.debugTrace("ThreadFunc()", "----- Exiting ThreadFunc() -----");
}

// A record that could not be saved: the session keeps the slot and builds it again. The person
// is told once, until a save succeeds again.
void CTray::recordSaveEnded(const SlotValues& slot, bool saved) {
    if (saved) {
        saveFailureShown_ = false;
        return;
    }
    unsavedSlots_.push_back(slot);
    if (!std::exchange(saveFailureShown_, true)) {
        const std::string notice = p_.productName + kRecordNotSavedNotice;
        p_.log.main("[MainThread]", notice);
        p_.ui.showStatusNotice(notice, kNoticeKindDefault);
    }
}

void CTray::retryUnsavedSlots() {
    for (SlotValues& slot : std::exchange(unsavedSlots_, {})) {
        startRecordThread(std::move(slot));
    }
}

}  // namespace tx

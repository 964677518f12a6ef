// The activity timer: every tick counts input and watches for idleness; the tick that ends an
// activity interval records it, checks the clock, the idle check, the cache limit and the daily
// limit, and moves the slot schedule on.

#include <algorithm>
#include <string>
#include <utility>

#include "engine/activity_history_document.h"
#include "engine/auxiliary_screenshots.h"
#include "engine/ctray.h"
#include "engine/input_meter.h"
#include "engine/record_window_names.h"
#include "engine/session_lifecycle.h"
#include "engine/session_ui.h"
#include "engine/suspension_marker.h"
#include "foundation/logger.h"
#include "platform/foreground_window.h"
#include "protocol/project_state.h"
#include "protocol/session_options.h"
#include "queue/record_session.h"
#include "queue/user_operation_history.h"

namespace tx {

namespace {

constexpr const char* kActivityTimerName = "OnTimer(ID_TIMER_ACTIVITYHISTORY)";

}  // namespace

void CTray::onActivityTick() {
    const int64_t now = serverNow();
    const TickStep step = ticks_.tick(p_.options.activityHistoryInterval);
    ActivityRecord record;
    record.interval = p_.options.activityHistoryInterval;
    InputCounts counts;
    if (!p_.lifecycle.externalActivityTracker() || step.endsInterval) {
        counts = p_.lifecycle.inputMeter().take();
    }
    ticks_.add(counts);
    if (counts.any()) {
        onTickWithInput(now);
    } else {
        onTickWithoutInput(now);
    }
    if (step.heartbeat) {
        p_.lifecycle.checkWorkerHeartbeats();
    }
    if (step.endsInterval) {
        endInterval(std::move(record));
    }
}

void CTray::onTickWithoutInput(int64_t now) {
    const IdleOperationOutcome outcome = idleOperation_.onTickWithoutInput(
        p_.options, suspended_, now, lastActivityTime_, [this] { DoSuspend(-1, false); });
    if (outcome.action == IdleOperationAction::Suspend) {
        p_.ui.showStatusNotice(outcome.notice, kInactivityNoticeKind);
    } else if (outcome.action == IdleOperationAction::Logout) {
        OnLogout();
    }
}

void CTray::onTickWithInput(int64_t now) {
    if (!suspended_) {
        const std::optional<ProjectRecord> project = p_.projects.currentProject();
        if (project && project->settings.offlineTime) {
            if (const std::optional<OfflineTimePrompt> prompt = checkOfflineTime(now)) {
                p_.ui.openOfflineTimeWindow(*prompt);
            }
        }
    } else if (idleReminder_.checkOnInput(now)) {
        p_.loop.post([this] { suspendReminderMessage(); });
    }
    lastActivityTime_ = now;
}

std::optional<OfflineTimePrompt> CTray::checkOfflineTime(int64_t now) {
    const std::optional<ProjectRecord> project = p_.projects.currentProject();
    const std::optional<TaskRecord> task = p_.projects.currentTask();
    const OfflineTimePage page{p_.activity.offlineTimePage, p_.options.userId,
                               project ? project->id : std::string(),
                               task ? task->id : std::string()};
    return CheckOfflineTime(now, lastActivityTime_, page, p_.activity.makeWebPageToken, p_.log);
}

void CTray::endInterval(ActivityRecord record) {
    const InputCounts totals = ticks_.closeInterval(p_.options.hookVersion, p_.log);
    record.keystrokes = std::to_string(totals.keystrokes);
    record.mouseClicks = std::to_string(totals.mouseClicks);
    p_.ui.recreateTrayIconIfGone();
    const bool hadInput = totals.keystrokes != 0 || totals.mouseClicks != 0;
    intervalsAwaitingCheck_.push_back({std::move(record), hadInput});
    if (intervalsAwaitingCheck_.size() > 1) {
        // An earlier interval's check is still out (a slow ping): this interval follows it.
        return;
    }
    // The unforced time check; the interval goes on once it is over (at once when the clock is
    // in step and no ping was needed).
    timeSync_.DoTimeCheckAndSync(false, [this](const TimeSyncOutcome& outcome) {
        if (endSessionIfRebasedBelowLastSnap(outcome)) {
            intervalsAwaitingCheck_.clear();
            return;
        }
        recordCheckedIntervals();
    });
}

void CTray::recordCheckedIntervals() {
    for (EndedInterval& ended : std::exchange(intervalsAwaitingCheck_, {})) {
        recordInterval(std::move(ended.record), ended.hadInput);
    }
}

void CTray::recordInterval(ActivityRecord record, bool hadInput) {
    postAppExceptionIfPending();
    if (suspended_) {
        countDownSuspendReminder();
        p_.log.debugTrace(kActivityTimerName, "Client is suspended, skip activity logging " +
                                                  std::to_string(schedule_.lastSnapTime()));
        if (!suspensionMarkerWritten_) {
            AppendSuspensionMarker(p_.activity.activities, serverNow(), record.interval);
            suspensionMarkerWritten_ = true;
        }
        return;
    }
    idleCheck_.onIntervalEnd(p_.options, serverNow());
    const CacheLimitCheck cache =
        cacheLimit_.check(p_.lifecycle.queuedRequests(), p_.options.cacheTime);
    if (cache.notify) {
        p_.ui.showStatusNotice(cache.message, kCacheLimitStatusKind);
        p_.operations.addUserOperation("cache_full", "");
    }
    if (cache.reached) {
        return;
    }
    const int64_t now = serverNow();
    record.timestamp = std::to_string(now);
    if (hadInput) {
        p_.activity.history.addActiveInterval(now);
    }
    if (p_.options.dailyLimitMinutes > 0) {
        if (const std::optional<DailyLimitException> limit = dailyLimit_.check(now, p_.options)) {
            TurnOnAppException(limit->code, limit->message, limit->clearTaskList);
        }
    }
    if (p_.options.idleDetection && idleCheck_.isOpen()) {
        record.idleFlag.assign(1, '1');
    }
    const WindowFilters filters{p_.options.appNameFilter, p_.options.screenFilter};
    const std::optional<ForegroundWindowInfo> window = p_.slots.foreground.current();
    p_.activity.activities.appendNamed(
        std::move(record), [&](ActivityRecord& named, PreviousWindow& previous) {
            return NameRecordWindow(window, filters, previous, named) == WindowVerdict::Keep;
        });
    retryUnsavedSlots();
    stepSlotSchedule(now);
}

int CTray::currentExtras() const {
    const std::optional<ProjectRecord> project = p_.projects.currentProject();
    // Only 1 and 2 extras schedule any, so none or fewer screenshots all count as no extra; this
    // also keeps the smallest number of a reply from overflowing.
    return project ? std::max(project->settings.screenshotsPerSlot, 1) - 1 : 0;
}

void CTray::stepSlotSchedule(int64_t now) {
    const IntervalStepResult step = schedule_.IntervalStep(
        {now, p_.slots.recordSession.recordValues().sequence, p_.options.firstSlotProbability,
         currentExtras(), suspended_, captureSyncPending_});
    for (size_t shot = 0; shot < step.dueExtras.size(); ++shot) {
        startAuxiliaryScreenshot();
    }
    if (step.timer == CaptureTimerAction::Stop) {
        p_.loop.stopTimer(kScreenshotTimer);
    } else if (step.timer == CaptureTimerAction::Arm) {
        p_.loop.startTimer(kScreenshotTimer, step.delay, false, [this] { OnDoScreenshot(); });
    }
}

void CTray::startAuxiliaryScreenshot() {
    const std::optional<ProjectRecord> project = p_.projects.currentProject();
    if (!project) {
        return;
    }
    p_.slots.auxiliary.start({p_.options.userId,
                              project->id,
                              {project->settings.screenshotCapture, project->settings.blur,
                               project->settings.blurIndex}});
}

}  // namespace tx

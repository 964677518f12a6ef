#include "engine/slot_schedule.h"

#include <string>

#include "foundation/saturating_math.h"

namespace tx {
namespace {

constexpr std::string_view kStep = "TIMERTest";
constexpr std::string_view kCurrent = "ScheduleCurrentScreenShotCapture";
constexpr std::string_view kNext = "ScheduleNextScreenShotCapture";
// The first step of a session captures the current slot when it comes this early in the slot.
constexpr int64_t kFirstStepCurrentSlotSeconds = 180;
// While suspended a capture is never scheduled before this minute of its slot.
constexpr int64_t kSuspendedSnapMinute = 5;

std::string Number(int64_t value) {
    return std::to_string(value);
}

}  // namespace

std::vector<int64_t> CurrentSlotExtraMinutes(int extras, int64_t snapMinute) {
    if (extras == 1) {
        return snapMinute <= 5 ? std::vector<int64_t>{8} : std::vector<int64_t>{};
    }
    if (extras != 2 || snapMinute >= 6) {
        return {};
    }
    if (snapMinute <= 1) {
        return {4, 7};
    }
    if (snapMinute <= 3) {
        return {5, 8};
    }
    return {8};
}

std::vector<int64_t> NextSlotExtraMinutes(int extras, int64_t snapMinute) {
    if (extras == 1) {
        return snapMinute >= 5 ? std::vector<int64_t>{2} : std::vector<int64_t>{8};
    }
    if (extras != 2 || snapMinute < 0 || snapMinute > 9) {
        return {};
    }
    static const std::vector<int64_t> kByPair[] = {{4, 7}, {5, 8}, {1, 8}, {1, 4}, {2, 5}};
    return kByPair[snapMinute / 2];
}

SlotSchedule::SlotSchedule(int64_t creationTime, RandomSource& random, Logger& log)
    : random_(random), log_(log), extraQueue_(log), lastSnapTime_(creationTime) {}

int64_t SlotSchedule::random(int64_t a, int64_t b) {
    if (b <= a) {
        return a;
    }
    return a + random_.uniformInt(0, b - a - 1);
}

bool SlotSchedule::GetRandomProbability(int64_t threshold, int64_t base) {
    const int64_t r = random(0, base);
    const bool result = r < threshold;
    log_.debugTrace("[GetRandomProbability]",
                    "rand=" + Number(r) + " threshold=" + Number(threshold) +
                        " base=" + Number(base) + " result=" + Number(result ? 1 : 0));
    return result;
}

IntervalStepResult SlotSchedule::IntervalStep(const IntervalStepInput& input) {
    std::vector<int64_t> due = takeDueExtras(input.now);
    IntervalStepResult result;
    if (input.captureUnderWay) {
        log_.debugTrace(kStep, "(* CAPTURE UNDER WAY *) CurrentTime=" + Number(input.now) +
                                   " NextTimeWindowStart=" + Number(windowStart_));
    } else if (windowStart_ == 0) {
        firstStep(input);
    } else if (input.now > windowEnd()) {
        result = windowMissed(input);
    } else {
        result = scheduledStep(input);
    }
    result.dueExtras = std::move(due);
    return result;
}

std::vector<int64_t> SlotSchedule::takeDueExtras(int64_t now) {
    std::vector<int64_t> due = extraQueue_.TakeDueBefore(now);
    for (const int64_t t : due) {
        log_.trace("OnTimer",
                   "[SCREENSHOT_EVENT] Launching process to do auxiliary screen shot capture (" +
                       Number(t) + ").");
    }
    return due;
}

IntervalStepResult SlotSchedule::windowMissed(const IntervalStepInput& input) {
    const int64_t slotStart = SlotStartOf(input.now);
    const int64_t elapsed = input.now - slotStart;
    bool captureCurrent = false;
    // Only a step right at the slot's start is sure, whatever the line says.
    if (elapsed == 0) {
        log_.debugTrace(kStep, "ElapsedTime=" + Number(elapsed) +
                                   ", within 20% of the window. Capture the current slot.");
        captureCurrent = true;
    } else {
        captureCurrent = GetRandomProbability(kSlotSeconds - elapsed, kSlotSeconds);
    }
    if (input.recordSequenceNumber == 1) {
        log_.debugTrace(kStep, "First scheduled capture missed, capture the current slot.");
        captureCurrent = true;
    }
    log_.debugTrace(kStep, "(* WINDOW MISSED *) CurrTime=" + Number(input.now) +
                               " NextSnapWindowStartClient=" + Number(windowStart_) +
                               " NextSnapWindowEndClient=" + Number(windowEnd()) +
                               " NextSnapTimeInterval=" + Number(snapMinute_) +
                               " (Based on probability, CaptureCurrentSlot=" +
                               Number(captureCurrent ? 1 : 0) + ")");
    scheduleOrSkipCurrentSlot(input, captureCurrent, false);
    IntervalStepResult result;
    result.timer = CaptureTimerAction::Stop;
    return result;
}

IntervalStepResult SlotSchedule::scheduledStep(const IntervalStepInput& input) {
    const int64_t trigger = triggerTime();
    IntervalStepResult result;
    if (input.now < trigger) {
        log_.debugTrace(kStep, "(* TIME NOT YET REACHED *) CurrentTime=" + Number(input.now) +
                                   ",NextTimeWindowStart=" + Number(windowStart_) +
                                   ", NextTimeWindowEnd=" + Number(windowEnd()) +
                                   ", TimeToGo=" + Number(trigger - input.now) +
                                   ", NextSnapTimeInterval=" + Number(snapMinute_) +
                                   " NextCaptureTriggerTime=" + Number(trigger));
        return result;
    }
    result.timer = CaptureTimerAction::Arm;
    result.delay = std::chrono::seconds(captureDelaySeconds());
    log_.debugTrace(kStep, "(* TIME REACHED *) SnapIn=" + Number(result.delay.count()) +
                               " ms (CurrentTime=" + Number(input.now) + " NextTimeSlotStart=" +
                               Number(windowStart_) + " NextTimeSlotEnd=" + Number(windowEnd()) +
                               " NextSnapTimeInterval=" + Number(snapMinute_) +
                               " NextCaptureTriggerTime=" + Number(trigger) + ")");
    return result;
}

// Minute 9 leaves less of the slot, minute 0 waits for the slot's first half minute to pass.
int64_t SlotSchedule::captureDelaySeconds() {
    if (snapMinute_ == 9) {
        return random(1, 30);
    }
    if (snapMinute_ == 0) {
        return random(30, 60);
    }
    return random(1, 60);
}

void SlotSchedule::firstStep(const IntervalStepInput& input) {
    const int64_t slotStart = SlotStartOf(input.now);
    const int64_t elapsed = input.now - slotStart;
    log_.debugTrace("FIRST_CAPTURE", "FirstSlotOverride=" + Number(input.firstSlotProbability));
    bool captureCurrent = true;
    if (elapsed >= kFirstStepCurrentSlotSeconds) {
        captureCurrent = input.firstSlotProbability == -1
                             ? GetRandomProbability(kSlotSeconds - elapsed, kSlotSeconds)
                             : GetRandomProbability(input.firstSlotProbability, 100);
    }
    log_.debugTrace(
        kStep, "About to schedule the first screen shot (CurrentTime=" + Number(input.now) +
                   " StartTimeCurrentSlot=" + Number(slotStart) +
                   " secondsElapsedInCurrWindow=" + Number(elapsed) +
                   ") Based on probability, CaptureCurrentSlot=" + Number(captureCurrent ? 1 : 0));
    scheduleOrSkipCurrentSlot(input, captureCurrent, true);
}

void SlotSchedule::scheduleOrSkipCurrentSlot(const IntervalStepInput& input, bool captureCurrent,
                                             bool first) {
    if (captureCurrent) {
        ScheduleCurrentScreenShotCapture(input.now, SlotStartOf(input.now), input.extras);
        return;
    }
    lastSnapTime_ = input.now;
    ScheduleNextScreenShotCapture(input.now, input.extras, first, input.suspended);
}

void SlotSchedule::ScheduleCurrentScreenShotCapture(int64_t now, int64_t slotStart, int extras) {
    windowStart_ = slotStart;
    snapMinute_ = (now - slotStart) / 60 + 1;
    log_.debugTrace(kCurrent, "CurrentTime=" + Number(now) +
                                  " CurrentWindowStartTime=" + Number(slotStart) +
                                  " SecondsElapsedInCurrentWindow=" + Number(now - slotStart) +
                                  " NextSnapTimeInterval=" + Number(snapMinute_) +
                                  " NextCaptureTriggerTime=" + Number(triggerTime()));
    addExtras(CurrentSlotExtraMinutes(extras, snapMinute_), kCurrent);
}

void SlotSchedule::ScheduleNextScreenShotCapture(int64_t lastSnap, int extras, bool first,
                                                 bool suspended) {
    windowStart_ = SaturatingAdd(SlotStartOf(lastSnap), kSlotSeconds);
    snapMinute_ = first ? 1 : random(0, 9);
    if (suspended && snapMinute_ < kSuspendedSnapMinute) {
        snapMinute_ = kSuspendedSnapMinute;
    }
    log_.debugTrace(kNext, "LastSnapTime=" + Number(lastSnap) +
                               " NextSnapStartTime=" + Number(windowStart_) +
                               " NextSnapTimeInterval=" + Number(snapMinute_) +
                               " NextCaptureTriggerTime=" + Number(triggerTime()));
    addExtras(NextSlotExtraMinutes(extras, snapMinute_), kNext);
}

void SlotSchedule::addExtras(const std::vector<int64_t>& minutes, std::string_view function) {
    for (const int64_t minute : minutes) {
        const int64_t t = SaturatingAdd(windowStart_, minute * 60);
        extraQueue_.AddEntry(t);
        log_.debugTrace(function,
                        "======> (EXTRA SCREEN) Schedule extra screen capture at " + Number(t));
    }
}

int64_t SlotSchedule::LastSnapTimeAfterSync(int64_t newServerTime, int64_t syncLocalSeconds) {
    const int64_t before = newServerTime - syncLocalSeconds;
    if (SlotStartOf(before) == SlotStartOf(newServerTime)) {
        return newServerTime;
    }
    log_.trace("OnDoScreenshot",
               "After time sync, the time window has shifted. Before time sync (time: " +
                   Number(before) + ", start of interval: " + Number(SlotStartOf(before)) +
                   "), after time sync (time: " + Number(newServerTime) + ", start of interval: " +
                   Number(SlotStartOf(newServerTime)) + "). Ajust snap time to " + Number(before));
    return before;
}

bool SlotSchedule::UpdateLastSnapTime(int64_t t) {
    const int64_t previous = lastSnapTime_.exchange(t);
    return t < previous;
}

}  // namespace tx

#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/extra_screenshot_queue.h"
#include "engine/time_slot.h"
#include "foundation/logger.h"
#include "foundation/random_code.h"
#include "foundation/saturating_math.h"

namespace tx {

// What one interval step needs to know of the session, all as values.
struct IntervalStepInput {
    int64_t now = 0;                    // the server time of the step
    int64_t recordSequenceNumber = 0;   // 1 while no screen record was built since the login
    int64_t firstSlotProbability = -1;  // the service's first slot override, -1 for none
    int extras = 0;                     // the project's screenshots per slot minus one
    bool suspended = false;
    // The capture fired and its forced time sync is still out: the capture settles the slot and
    // schedules the next one when it goes on.
    bool captureUnderWay = false;
};

// What the caller does with the capture timer (timer 12) after a step.
enum class CaptureTimerAction { Leave, Stop, Arm };

struct IntervalStepResult {
    // The extra screenshots that fell due, in queue order: the caller starts an auxiliary
    // capture for each.
    std::vector<int64_t> dueExtras;
    CaptureTimerAction timer = CaptureTimerAction::Leave;
    // With Arm: when the capture fires, counted from this step.
    std::chrono::milliseconds delay{0};
};

// The slot schedule of a logging session: in which slot and from which minute of it the next
// screenshot is due, and the time stamp of the last one. It chooses the random moments and
// writes the schedule's trace lines; the caller owns the capture timer and the captures.
//
// Everything runs on the session's loop; the last snap time may also be read from other threads.
class SlotSchedule {
  public:
    // `creationTime` is the server time now: the first last snap time.
    SlotSchedule(int64_t creationTime, RandomSource& random, Logger& log);

    // One step at the end of an activity interval: the extra screenshots due, then the decision
    // on the capture timer. While a capture is under way only the due extras are handed out; the
    // schedule and the timer are left alone.
    IntervalStepResult IntervalStep(const IntervalStepInput& input);

    // Schedules the capture inside the current slot, from the minute after `now`.
    void ScheduleCurrentScreenShotCapture(int64_t now, int64_t slotStart, int extras);
    // Schedules the capture inside the slot after the one that holds `lastSnap`: minute 1 when
    // `first`, else a random minute 0 to 8; while suspended never below minute 5.
    void ScheduleNextScreenShotCapture(int64_t lastSnap, int extras, bool first, bool suspended);

    // The last snap time of a capture after the forced time sync that preceded it: the new server
    // time, or the server time before the sync when that lies in another slot, so the capture
    // keeps the slot in which it fired.
    int64_t LastSnapTimeAfterSync(int64_t newServerTime, int64_t syncLocalSeconds);

    // Sets the last snap time to `t`. True when `t` lies below the previous one: the clock went
    // back and the caller ends the session. An equal time passes.
    [[nodiscard]] bool UpdateLastSnapTime(int64_t t);

    // a + a uniform draw in [0, b - a): a value in a .. b - 1 (a when b <= a).
    int64_t random(int64_t a, int64_t b);
    // True with probability threshold / base; traces the draw.
    bool GetRandomProbability(int64_t threshold, int64_t base);

    int64_t windowStart() const { return windowStart_; }
    int64_t snapMinute() const { return snapMinute_; }
    int64_t lastSnapTime() const { return lastSnapTime_.load(); }
    ScreenShotRecordManager& extraQueue() { return extraQueue_; }

  private:
    std::vector<int64_t> takeDueExtras(int64_t now);
    IntervalStepResult windowMissed(const IntervalStepInput& input);
    IntervalStepResult scheduledStep(const IntervalStepInput& input);
    void firstStep(const IntervalStepInput& input);
    void scheduleOrSkipCurrentSlot(const IntervalStepInput& input, bool captureCurrent, bool first);
    int64_t captureDelaySeconds();
    void addExtras(const std::vector<int64_t>& minutes, std::string_view function);
    // Sums of server times stop at the end of the range: a reply's server time can lie near it.
    int64_t triggerTime() const { return SaturatingAdd(windowStart_, snapMinute_ * 60); }
    int64_t windowEnd() const { return SaturatingAdd(windowStart_, kSlotSeconds); }

    RandomSource& random_;
    Logger& log_;
    ScreenShotRecordManager extraQueue_;
    int64_t windowStart_ = 0;  // 0 while nothing is scheduled
    int64_t snapMinute_ = 0;
    std::atomic<int64_t> lastSnapTime_;
};

// The minutes of the extra screenshots of a capture in the current slot at `snapMinute`.
std::vector<int64_t> CurrentSlotExtraMinutes(int extras, int64_t snapMinute);
// The minutes of the extra screenshots of a capture scheduled in a later slot at `snapMinute`.
std::vector<int64_t> NextSlotExtraMinutes(int extras, int64_t snapMinute);

}  // namespace tx

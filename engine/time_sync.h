#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/event_loop.h"
#include "engine/server_clock.h"
#include "engine/step_lifetime.h"
#include "engine/task_runner.h"
#include "foundation/logger.h"
#include "foundation/user_operation_sink.h"

namespace tx {

// How far the server clock and the local clock may move apart between two readings, in seconds.
inline constexpr int64_t kTimeSyncToleranceSeconds = 30;

// True when the server clock and the local clock moved by the same amount, give or take the
// tolerance, since the clock's last reading.
bool IsTimeInSync(const ServerClock& clock);

// What one time check did.
struct TimeSyncOutcome {
    bool pinged = false;     // the sync ping was sent
    bool succeeded = false;  // it was answered with success
    bool rebased = false;    // the server clock was set to the local clock
    // Local seconds from sending the ping to finishing on the loop; 0 without a ping.
    int64_t syncLocalSeconds = 0;
};

// The time check of the session: keeps the server clock in step with the service by the sync
// ping when the local clock and the server clock drift apart, and falls back to the local clock
// when the service cannot say its time and the clocks disagree.
//
// The ping runs on the task runner, never on the loop, with its own copy of the callable; the
// check finishes on the loop and then runs its completion. A check that finishes after this
// object has gone is dropped, completion and all.
class TimeSync {
  public:
    // Sends the sync ping; true when the service answered with success (then it has taken a new
    // reading of the clock). Runs on a worker.
    using SyncPing = std::function<bool()>;
    using Completion = std::function<void(const TimeSyncOutcome&)>;

    TimeSync(ServerClock& clock, SyncPing ping, TaskRunner& runner, EventLoop& loop,
             UserOperationSink& operations, Logger& log);
    TimeSync(const TimeSync&) = delete;
    TimeSync& operator=(const TimeSync&) = delete;

    // Checks the clock; `force` pings whatever the drift. `done` runs on the loop when the check
    // is over: at once, before this returns, when nothing is sent (an unforced check in sync, or
    // any check while another one's ping is out), else after the ping's answer.
    void DoTimeCheckAndSync(bool force, Completion done);

    bool syncRunning() const { return running_; }

  private:
    void finish(bool force, bool succeeded, int64_t localBefore, const Completion& done);
    bool rebaseToLocal();

    ServerClock& clock_;
    SyncPing ping_;
    TaskRunner& runner_;
    EventLoop& loop_;
    UserOperationSink& operations_;
    Logger& log_;
    bool running_ = false;
    // Tells completions queued on the loop whether this object still exists.
    StepLifetime lifetime_;
};

}  // namespace tx

#include "engine/time_sync.h"

#include <string>
#include <utility>

#include "engine/work_then_step.h"

namespace tx {
namespace {

constexpr std::string_view kCheck = "DoTimeCheckAndSync";
constexpr std::string_view kScreenshot = "OnDoScreenshot";
constexpr std::string_view kTimeSyncAction = "time_sync";

// "(s:<server>|c:<local>)"
std::string ClockPair(int64_t server, int64_t local) {
    return "(s:" + std::to_string(server) + "|c:" + std::to_string(local) + ")";
}

}  // namespace

bool IsTimeInSync(const ServerClock& clock) {
    const ServerClock::Reference reference = clock.reference();
    const int64_t serverMoved = clock.serverNow() - reference.server;
    const int64_t localMoved = clock.localNow() - reference.local;
    const int64_t drift = serverMoved - localMoved;
    return drift <= kTimeSyncToleranceSeconds && drift >= -kTimeSyncToleranceSeconds;
}

TimeSync::TimeSync(ServerClock& clock, SyncPing ping, TaskRunner& runner, EventLoop& loop,
                   UserOperationSink& operations, Logger& log)
    : clock_(clock),
      ping_(std::move(ping)),
      runner_(runner),
      loop_(loop),
      operations_(operations),
      log_(log) {}

void TimeSync::DoTimeCheckAndSync(bool force, Completion done) {
    if (!force && IsTimeInSync(clock_)) {
        log_.debugTrace(kCheck, "The time is in sync");
        done(TimeSyncOutcome{});
        return;
    }
    if (running_) {
        // The sync under way settles the clock; a second ping would only race it.
        log_.trace(kCheck, "A time sync is already running, no second one.");
        done(TimeSyncOutcome{});
        return;
    }
    const int64_t server = clock_.serverNow();
    const int64_t local = clock_.localNow();
    if (force) {
        log_.trace(kScreenshot, "Force to do a time sync, trying to sync time with server.");
    } else {
        operations_.addUserOperation(std::string(kTimeSyncAction),
                                     "out-of-sync " + ClockPair(server, local));
        log_.trace(kScreenshot, "The time is out of sync, trying to sync time with server.");
    }
    running_ = true;
    // The ping blocks until the reply or the transport's time-out, so it runs off the loop and
    // the check finishes on the loop.
    RunWorkThenStep(runner_, loop_, ping_,
                    lifetime_.guard([this, force, local, done = std::move(done)](bool succeeded) {
                        finish(force, succeeded, local, done);
                    }));
}

void TimeSync::finish(bool force, bool succeeded, int64_t localBefore, const Completion& done) {
    running_ = false;
    log_.trace(kCheck, "Sync time status = " + std::to_string(succeeded ? 1 : 0));
    const int64_t server = clock_.serverNow();
    const int64_t local = clock_.localNow();
    const std::string result = (succeeded ? "success " : "failed ") + ClockPair(server, local);
    log_.trace("AddUserOperationHistory", result);
    if (!force) {
        operations_.addUserOperation(std::string(kTimeSyncAction), result);
    }
    TimeSyncOutcome outcome;
    outcome.pinged = true;
    outcome.succeeded = succeeded;
    outcome.rebased = !succeeded && rebaseToLocal();
    outcome.syncLocalSeconds = local - localBefore;
    done(outcome);
}

// The program's rule: a failed sync moves the server clock onto the local clock only when the
// two clocks disagree. An outage alone, with clocks that still agree, keeps the server clock, so
// it never moves slot times or ends the session.
bool TimeSync::rebaseToLocal() {
    if (IsTimeInSync(clock_)) {
        log_.trace(kCheck, "The time is in sync, no rebase to client time.");
        return false;
    }
    const int64_t local = clock_.localNow();
    log_.trace(kCheck, "Rebase server time to client time (" + std::to_string(local) + ")");
    clock_.NS_SetServerReferenceTime(local);
    operations_.addUserOperation(std::string(kTimeSyncAction),
                                 "rebase_to_local (s:" + std::to_string(local) + ")");
    return true;
}

}  // namespace tx

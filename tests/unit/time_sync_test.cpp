#include "engine/time_sync.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/inline_task_runner.h"
#include "tests/support/recording_logger.h"
#include "tests/support/recording_operations.h"
#include "tests/support/virtual_event_loop.h"

namespace tx {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int64_t kWall = 1'789'916'000;        // the local clock at the start
constexpr int64_t kServerTime = 1'789'916'500;  // the service's clock at the start
constexpr int64_t kBoot = 40'000;

// A session's clock read from the service at the start, a service that answers the sync ping
// (or not) and takes as long as `pingDuration`, and the check run on virtual time.
class TimeSyncTest : public ::testing::Test {
  protected:
    TimeSyncTest() { clock_.NS_SetServerReferenceTime(kServerTime); }

    // The service's true time, which runs with the boot clock.
    int64_t serviceTime() const { return kServerTime + (vclock_.bootSeconds() - kBoot); }

    bool ping() {
        ++pings_;
        vclock_.pass(pingDuration_);
        if (serviceUp_) {
            clock_.NS_SetServerReferenceTime(serviceTime());
        }
        return serviceUp_;
    }

    // Runs one check to its end on the loop.
    TimeSyncOutcome check(bool force) {
        std::optional<TimeSyncOutcome> outcome;
        sync_.DoTimeCheckAndSync(force, [&](const TimeSyncOutcome& done) { outcome = done; });
        loop_.advance(milliseconds(0));
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(TimeSyncOutcome{});
    }

    // Time passes; the local clock moves `drift` seconds further (or less) than the boot clock.
    void passWithDrift(int64_t drift) {
        vclock_.pass(seconds(100));
        vclock_.setWall(vclock_.wallSeconds() + drift);
        mark_ = logs_.lines().size();
    }

    // The lines logged since the last drift.
    std::vector<std::string> newLines() const {
        const std::vector<std::string> lines = logs_.lines();
        return {lines.begin() + static_cast<std::ptrdiff_t>(mark_), lines.end()};
    }

    std::string clockPair() const {
        return "(s:" + std::to_string(clock_.serverNow()) +
               "|c:" + std::to_string(clock_.localNow()) + ")";
    }

    test::VirtualClock vclock_{kWall, kBoot};
    test::RecordingLogger clockLog_;
    ServerClock clock_{vclock_, clockLog_};
    test::VirtualEventLoop loop_{vclock_};
    test::InlineTaskRunner runner_;
    test::RecordingOperations operations_;
    test::RecordingLogger logs_;
    bool serviceUp_ = true;
    milliseconds pingDuration_{0};
    int pings_ = 0;
    size_t mark_ = 0;
    TimeSync sync_{clock_, [this] { return ping(); }, runner_, loop_, operations_, logs_};
};

// Only the moves since the last reading count: a constant offset of 500 s between the clocks is
// in sync, and the local clock may run 30 s ahead or behind.
TEST_F(TimeSyncTest, UnforcedCheckPingsOnlyBeyondThirtySecondsOfDrift) {
    for (const int64_t drift : {0, 30, -30, 31, -31, 3600, -3600}) {
        SCOPED_TRACE(drift);
        clock_.NS_SetServerReferenceTime(clock_.serverNow());
        passWithDrift(drift);
        operations_.operations.clear();
        const int pingsBefore = pings_;
        const bool inSync = drift >= -30 && drift <= 30;

        EXPECT_EQ(IsTimeInSync(clock_), inSync);
        const TimeSyncOutcome outcome = check(false);

        EXPECT_EQ(outcome.pinged, !inSync);
        EXPECT_EQ(pings_ - pingsBefore, inSync ? 0 : 1);
        if (inSync) {
            EXPECT_EQ(newLines(),
                      std::vector<std::string>{"debug|DoTimeCheckAndSync|The time is in sync"});
            EXPECT_TRUE(operations_.operations.empty());
        } else {
            EXPECT_TRUE(outcome.succeeded);
            EXPECT_FALSE(outcome.rebased);
            // The service's clock is back, whatever the local clock did.
            EXPECT_EQ(clock_.serverNow(), serviceTime());
        }
    }
}

TEST_F(TimeSyncTest, UnforcedSuccessAddsOutOfSyncAndSuccess) {
    passWithDrift(-3600);
    const std::string before = "out-of-sync " + clockPair();

    const TimeSyncOutcome outcome = check(false);

    EXPECT_TRUE(outcome.succeeded);
    const std::string after = "success " + clockPair();
    EXPECT_EQ(operations_.items(),
              (std::vector<std::string>{"time_sync|" + before, "time_sync|" + after}));
    const std::vector<std::string> expected = {
        "trace|OnDoScreenshot|The time is out of sync, trying to sync time with server.",
        "trace|DoTimeCheckAndSync|Sync time status = 1",
        "trace|AddUserOperationHistory|" + after,
    };
    EXPECT_EQ(newLines(), expected);
    EXPECT_EQ(runner_.tasksRun, 1);
}

TEST_F(TimeSyncTest, UnforcedFailureAddsOutOfSyncFailedAndRebase) {
    passWithDrift(-3600);
    serviceUp_ = false;
    const std::string before = "out-of-sync " + clockPair();
    const std::string failed = "failed " + clockPair();
    const int64_t local = clock_.localNow();

    const TimeSyncOutcome outcome = check(false);

    EXPECT_TRUE(outcome.rebased);
    EXPECT_EQ(clock_.serverNow(), local);
    EXPECT_EQ(
        operations_.items(),
        (std::vector<std::string>{"time_sync|" + before, "time_sync|" + failed,
                                  "time_sync|rebase_to_local (s:" + std::to_string(local) + ")"}));
}

// The service is out and the local clock was set back an hour: the trace shows the forced line,
// the status, the result and the rebase, in that order, and the history only the rebase, whose
// time is the new server time.
TEST_F(TimeSyncTest, ForcedFailureRebasesOntoTheLocalClock) {
    passWithDrift(-3600);
    serviceUp_ = false;
    const std::string failed = "failed " + clockPair();
    const int64_t local = clock_.localNow();

    const TimeSyncOutcome outcome = check(true);

    EXPECT_TRUE(outcome.pinged);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_TRUE(outcome.rebased);
    const std::vector<std::string> expected = {
        "trace|OnDoScreenshot|Force to do a time sync, trying to sync time with server.",
        "trace|DoTimeCheckAndSync|Sync time status = 0",
        "trace|AddUserOperationHistory|" + failed,
        "trace|DoTimeCheckAndSync|Rebase server time to client time (" + std::to_string(local) +
            ")",
    };
    EXPECT_EQ(newLines(), expected);
    EXPECT_EQ(clock_.serverNow(), local);
    EXPECT_EQ(clock_.reference().server, local);
    EXPECT_EQ(operations_.items(),
              std::vector<std::string>{
                  "time_sync|rebase_to_local (s:" + std::to_string(clock_.serverNow()) + ")"});
}

// An outage with clocks that agree keeps the server clock: the slot times stay where they were.
TEST_F(TimeSyncTest, ForcedFailureInSyncKeepsTheServerClock) {
    passWithDrift(30);
    serviceUp_ = false;
    const int64_t serverBefore = clock_.serverNow();
    const ServerClock::Reference reference = clock_.reference();

    const TimeSyncOutcome outcome = check(true);

    EXPECT_TRUE(outcome.pinged);
    EXPECT_FALSE(outcome.rebased);
    EXPECT_EQ(clock_.serverNow(), serverBefore);
    EXPECT_EQ(clock_.reference().server, reference.server);
    EXPECT_TRUE(operations_.operations.empty());
    EXPECT_FALSE(logs_.contains("Rebase server time"));
    EXPECT_EQ(logs_.timesLogged("trace|DoTimeCheckAndSync|Sync time status = 0"), 1u);
}

TEST_F(TimeSyncTest, ForcedSuccessAddsNoUserOperation) {
    passWithDrift(0);

    const TimeSyncOutcome outcome = check(true);

    EXPECT_TRUE(outcome.succeeded);
    EXPECT_EQ(pings_, 1);
    EXPECT_TRUE(operations_.operations.empty());
    EXPECT_TRUE(logs_.contains("trace|AddUserOperationHistory|success (s:"));
}

// The ping runs through the runner and the check ends on the loop, with the local seconds the
// sync took.
TEST_F(TimeSyncTest, CheckFinishesOnTheLoopWithTheSecondsTheSyncTook) {
    pingDuration_ = seconds(7);
    bool finished = false;
    TimeSyncOutcome outcome;
    sync_.DoTimeCheckAndSync(true, [&](const TimeSyncOutcome& done) {
        finished = true;
        outcome = done;
    });

    EXPECT_EQ(pings_, 1);
    EXPECT_FALSE(finished);
    EXPECT_TRUE(sync_.syncRunning());
    loop_.advance(milliseconds(0));
    EXPECT_TRUE(finished);
    EXPECT_FALSE(sync_.syncRunning());
    EXPECT_EQ(outcome.syncLocalSeconds, 7);
}

TEST_F(TimeSyncTest, UnforcedCheckInSyncCompletesAtOnce) {
    bool finished = false;
    sync_.DoTimeCheckAndSync(false, [&](const TimeSyncOutcome& done) {
        finished = true;
        EXPECT_FALSE(done.pinged);
    });

    EXPECT_TRUE(finished);
    EXPECT_EQ(runner_.tasksRun, 0);
}

// A second check while a ping is out sends no second ping and completes at once.
TEST_F(TimeSyncTest, CheckWhileAPingIsOutSendsNoSecond) {
    int finished = 0;
    sync_.DoTimeCheckAndSync(true, [&](const TimeSyncOutcome&) { ++finished; });
    TimeSyncOutcome second;
    second.pinged = true;
    sync_.DoTimeCheckAndSync(true, [&](const TimeSyncOutcome& done) {
        ++finished;
        second = done;
    });

    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(second.pinged);
    loop_.advance(milliseconds(0));
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(pings_, 1);
}

TEST_F(TimeSyncTest, CheckFinishingAfterItsOwnerWentIsDropped) {
    auto sync = std::make_unique<TimeSync>(
        clock_, [this] { return ping(); }, runner_, loop_, operations_, logs_);
    bool finished = false;
    sync->DoTimeCheckAndSync(true, [&](const TimeSyncOutcome&) { finished = true; });
    sync.reset();

    loop_.advance(milliseconds(0));

    EXPECT_FALSE(finished);
}

}  // namespace
}  // namespace tx

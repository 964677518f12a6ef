#include "engine/idle_operation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/recording_logger.h"
#include "tests/support/recording_operations.h"
#include "tests/support/time_zone.h"

namespace tx::test {
namespace {

constexpr const char* kTick = "OnTimer(ID_TIMER_ACTIVITYHISTORY)";

SessionOptions IdleOperation(int flag, int periodMinutes, const std::string& action) {
    SessionOptions options;
    options.idleOperationOn = flag;
    options.idleOperationTimePeriod = periodMinutes;
    options.idleOperationAction = action;
    return options;
}

// The idle operation with the session it suspends: a suspension is noted in the log, so the
// order of the lines shows where it happened.
class IdleOperationTest : public ::testing::Test {
  protected:
    IdleOperationOutcome tick(const SessionOptions& options, int64_t now, int64_t last) {
        return check_.onTickWithoutInput(options, suspended_, now, last, [this] {
            suspended_ = true;
            log_.main("[DoSuspend]", "The client is suspended.");
        });
    }

    RecordingLogger log_;
    RecordingOperations operations_;
    IdleSuspensionReminder reminder_;
    IdleOperationCheck check_{reminder_, operations_, log_, "Tembrix Client"};
    bool suspended_ = false;
};

TEST_F(IdleOperationTest, SuspendsAtTheFirstTickAfterThePeriodAndThenStaysQuiet) {
    const SessionOptions options = IdleOperation(1, 10, "suspend");
    const int64_t lastInput = UtcSeconds(2026, 12, 15, 14, 0, 5);
    std::vector<int64_t> acted;
    for (int64_t now = lastInput + 15; now <= lastInput + 1800; now += 15) {
        if (tick(options, now, lastInput).action != IdleOperationAction::None) {
            acted.push_back(now);
        }
    }
    // 14:10:05 is exactly ten minutes: not yet.
    EXPECT_EQ(acted, std::vector<int64_t>{UtcSeconds(2026, 12, 15, 14, 10, 20)});
    EXPECT_TRUE(suspended_);
    EXPECT_TRUE(reminder_.suspendedByIdleOperation());
    EXPECT_TRUE(reminder_.reminderPending());
    EXPECT_EQ(operations_.items(),
              std::vector<std::string>{"idle_time|Idle time (10 mins) reached"});
    EXPECT_EQ(log_.lines(),
              (std::vector<std::string>{
                  std::string("trace|") + kTick +
                      "|[IDLE_TIME_REACHED] idle time (10 mins) has been reached and action "
                      "(suspend) needs to be taken",
                  "main|[DoSuspend]|The client is suspended.",
                  std::string("trace|") + kTick + "|[IDLE_TIME_REACHED] Suspend Client"}));
}

TEST_F(IdleOperationTest, TheActionDecidesWhatFollows) {
    struct Case {
        const char* action;
        IdleOperationAction expected;
        const char* notice;
        const char* lastLine;  // after the "has been reached" line
    };
    const Case cases[] = {
        {"suspend", IdleOperationAction::Suspend, "Tembrix Client is suspended due to inactivity.",
         "[IDLE_TIME_REACHED] Suspend Client"},
        {"logout", IdleOperationAction::Logout, "", "[IDLE_TIME_REACHED] Invoking gDoLogout"},
        {"Suspend", IdleOperationAction::None, "", nullptr},  // the exact text only
        {"", IdleOperationAction::None, "", nullptr},
    };
    for (const Case& c : cases) {
        RecordingLogger log;
        RecordingOperations operations;
        IdleSuspensionReminder reminder;
        IdleOperationCheck check(reminder, operations, log, "Tembrix Client");
        int suspensions = 0;
        const IdleOperationOutcome outcome = check.onTickWithoutInput(
            IdleOperation(1, 5, c.action), false, 10000, 10000 - 301, [&] { ++suspensions; });
        SCOPED_TRACE(c.action);
        EXPECT_EQ(outcome.action, c.expected);
        EXPECT_EQ(outcome.notice, c.notice);
        EXPECT_EQ(suspensions, c.expected == IdleOperationAction::Suspend ? 1 : 0);
        EXPECT_EQ(reminder.suspendedByIdleOperation(), c.expected == IdleOperationAction::Suspend);
        EXPECT_EQ(operations.items(),
                  std::vector<std::string>{"idle_time|Idle time (5 mins) reached"});
        const std::vector<RecordingLogger::Entry> traces = log.traces();
        ASSERT_EQ(traces.size(), c.lastLine ? 2U : 1U);
        if (c.lastLine) {
            EXPECT_EQ(traces[1].message, c.lastLine);
        }
    }
}

TEST_F(IdleOperationTest, ActsOnlyWhenOnNotSuspendedAndThePeriodIsOver) {
    struct Case {
        const char* what;
        int flag;
        bool suspended;
        int64_t now;
        int64_t last;
    };
    const Case cases[] = {
        {"off", 0, false, 5000, 1000},
        {"suspended", 1, true, 5000, 1000},
        {"exactly the period", 1, false, 1600, 1000},
        {"clock behind the last input", 1, false, 900, 5000},
        {"no time passed", 1, false, 1000, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        suspended_ = c.suspended;
        EXPECT_EQ(tick(IdleOperation(c.flag, 10, "suspend"), c.now, c.last).action,
                  IdleOperationAction::None);
    }
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_TRUE(operations_.items().empty());
}

TEST_F(IdleOperationTest, APeriodOfZeroOrLessTurnsItOffWithOneTraceLine) {
    for (const int period : {0, -5}) {
        RecordingLogger log;
        RecordingOperations operations;
        IdleSuspensionReminder reminder;
        IdleOperationCheck check(reminder, operations, log, "Tembrix Client");
        for (int64_t now = 100000; now < 100000 + 3600; now += 15) {
            EXPECT_EQ(check
                          .onTickWithoutInput(IdleOperation(1, period, "logout"), false, now, 1000,
                                              [] { ADD_FAILURE() << "suspended"; })
                          .action,
                      IdleOperationAction::None);
        }
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{
                      std::string("trace|") + kTick + "|[IDLE_OPERATION] idle time period (" +
                      std::to_string(period) + " mins) is 0 or less: the idle operation is off"});
        EXPECT_TRUE(operations.items().empty());
    }
}

}  // namespace
}  // namespace tx::test

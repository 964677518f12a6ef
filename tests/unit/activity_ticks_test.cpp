#include "engine/activity_ticks.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "queue/activity_list.h"
#include "tests/support/recording_logger.h"

namespace tx {
namespace {

TEST(ActivityTicks, TicksPerInterval) {
    struct Case {
        int interval;
        int ticks;
    };
    const Case cases[] = {{60, 4},
                          {30, 2},
                          {45, 3},
                          {59, 3},
                          {15, 1},
                          {10, 1},
                          {0, 1},
                          {600, 40},
                          // A reply's interval can be any 32-bit number.
                          {2147484, 143165},
                          {INT_MAX, 143165576},
                          {INT_MIN, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(ActivityTicks::TicksPerInterval(c.interval), c.ticks) << c.interval;
    }
}

// The steps of the first `count` ticks of an interval of `interval` seconds.
std::vector<TickStep> Steps(int interval, int count) {
    ActivityTicks ticks;
    std::vector<TickStep> steps;
    for (int n = 0; n < count; ++n) {
        steps.push_back(ticks.tick(interval));
        if (steps.back().endsInterval) {
            NullLogger log;
            (void)ticks.closeInterval(1, log);
        }
    }
    return steps;
}

TEST(ActivityTicks, HeartbeatOnTheTickBeforeTheIntervalEnd) {
    const TickStep plain{false, false};
    const TickStep heartbeat{true, false};
    const TickStep end{false, true};
    EXPECT_EQ(Steps(60, 5), (std::vector<TickStep>{plain, plain, heartbeat, end, plain}));
    EXPECT_EQ(Steps(30, 4), (std::vector<TickStep>{heartbeat, end, heartbeat, end}));
    // An interval shorter than a tick still ends after one, and still checks the heartbeat.
    EXPECT_EQ(Steps(10, 3), (std::vector<TickStep>(3, TickStep{true, true})));
}

TEST(ActivityTicks, ShortenedIntervalEndsAtOnce) {
    ActivityTicks ticks;
    for (int n = 0; n < 3; ++n) {
        EXPECT_FALSE(ticks.tick(60).endsInterval);
    }
    EXPECT_TRUE(ticks.tick(30).endsInterval);
}

TEST(ActivityTicks, IntervalEndTakesTheTotalsAndStartsOver) {
    ActivityTicks ticks;
    test::RecordingLogger log;
    ticks.tick(60);
    ticks.add({3, 1});
    ticks.tick(60);
    ticks.add({0, 0});
    ticks.tick(60);
    ticks.add({7, 2});
    EXPECT_EQ(ticks.closeInterval(2, log), (InputCounts{10, 3}));
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "debug|ActivityWatcher|Accumulated (keystrokes: 10, mouseclicks: 3)"}));
    EXPECT_EQ(ticks.ticks(), 0);
    EXPECT_EQ(ticks.totals(), InputCounts{});

    // Other hook versions write no line.
    ticks.add({1, 1});
    EXPECT_EQ(ticks.closeInterval(1, log), (InputCounts{1, 1}));
    EXPECT_EQ(log.lines().size(), 1u);
}

// With a 30-second interval the record is made on the second tick and names its interval.
TEST(ActivityTicks, ThirtySecondIntervalEndsOnTheSecondTick) {
    ActivityTicks ticks;
    EXPECT_FALSE(ticks.tick(30).endsInterval);
    ticks.add({2, 1});
    ASSERT_TRUE(ticks.tick(30).endsInterval);
    NullLogger log;
    const InputCounts totals = ticks.closeInterval(1, log);
    const ActivityRecord record{"1789891230",
                                std::to_string(totals.keystrokes),
                                std::to_string(totals.mouseClicks),
                                "-ss-",
                                "-ss-",
                                30,
                                ""};

    pugi::xml_document document;
    (void)AppendActivityHistory(document, {record}, 30);
    EXPECT_EQ(document.child("activityhistory").child("item").child_value("interval"),
              std::string("30"));
    EXPECT_EQ(document.child("activityhistory").child("item").child_value("keystrokes"),
              std::string("2"));
}

// Input typed while suspended is dropped on Resume; the interval runs on to its end.
TEST(ActivityTicks, DiscardDropsTheCountsButKeepsTheTicks) {
    ActivityTicks ticks;
    ticks.tick(60);
    ticks.add({5, 5});
    ticks.tick(60);
    ticks.discardCounts();
    ticks.add({1, 0});
    EXPECT_EQ(ticks.ticks(), 2);
    EXPECT_EQ(ticks.totals(), (InputCounts{1, 0}));
    ticks.tick(60);
    EXPECT_TRUE(ticks.tick(60).endsInterval);

    ticks.reset();
    EXPECT_EQ(ticks.ticks(), 0);
    EXPECT_EQ(ticks.totals(), InputCounts{});
}

}  // namespace
}  // namespace tx

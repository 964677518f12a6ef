#include "engine/capture_log_times.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>
#include <vector>

#include "tests/support/tray_rig.h"

namespace tx {
namespace {

using namespace std::chrono_literals;
using ::testing::Contains;

constexpr int64_t kT = 1790000123;

TEST(CaptureLogTimes, EachSecondIsHandedOutOnce) {
    const struct {
        const char* name;
        std::vector<int64_t> reservedBefore;
        std::set<int64_t> takenElsewhere;
        int64_t expected;
    } cases[] = {
        {"free", {}, {}, kT},
        {"reserved", {kT}, {}, kT + 1},
        {"a run reserved", {kT, kT + 1, kT + 2}, {}, kT + 3},
        {"taken elsewhere", {}, {kT}, kT + 1},
        {"reserved, then taken elsewhere", {kT}, {kT + 1}, kT + 2},
        {"only later seconds reserved", {kT + 1}, {}, kT},
        // Forgotten: so far back that no capture can still be under way with it.
        {"reserved a day earlier", {kT - 2 * 24 * 60 * 60}, {}, kT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CaptureLogTimes times;
        for (const int64_t t : c.reservedBefore) {
            ASSERT_EQ(times.reserve(t), t);
        }
        EXPECT_EQ(times.reserve(kT, [&](int64_t t) { return c.takenElsewhere.count(t) != 0; }),
                  c.expected);
        EXPECT_NE(times.reserve(c.expected), c.expected);  // the second handed out is now taken
    }
}

// A server time from a reply can sit at the end of the range, where no later second exists.
TEST(CaptureLogTimes, TheLastSecondOfTheRangeIsHandedOutAgain) {
    constexpr int64_t kTop = std::numeric_limits<int64_t>::max();
    CaptureLogTimes times;
    EXPECT_EQ(times.reserve(kTop - 1), kTop - 1);
    EXPECT_EQ(times.reserve(kTop - 1), kTop);
    EXPECT_EQ(times.reserve(kTop - 1), kTop);
}

// The slot's screenshot waits for the person's decision, so no request of its second exists
// yet: an auxiliary screenshot due in that very second still takes the next one.
TEST(CaptureLogTimes, AnAuxiliaryCaptureDoesNotTakeTheSecondOfASlotCaptureUnderWay) {
    test::TrayRig rig;
    rig.options.firstSlotProbability = 100;
    rig.startSession();
    rig.advance(12min);
    ASSERT_EQ(rig.capturer.captured.size(), 1u);
    const int64_t logTime = rig.capturer.captured[0];
    ASSERT_THAT(rig.ui.calls, Contains("screenshotNotification " + std::to_string(logTime)));
    ASSERT_TRUE(rig.auxiliaryCaptures.empty());

    rig.serverClock.NS_SetServerReferenceTime(logTime);
    rig.auxiliary.start({"12", "34", {}});
    rig.ui.decide(true);
    EXPECT_EQ(rig.auxiliaryCaptures, (std::vector<int64_t>{logTime + 1}));
    EXPECT_THAT(rig.requestFiles(), Contains("req_12_" + std::to_string(logTime) + ".xml"));
    EXPECT_THAT(rig.requestFiles(), Contains("req_12_" + std::to_string(logTime + 1) + "a.xml"));
}

}  // namespace
}  // namespace tx

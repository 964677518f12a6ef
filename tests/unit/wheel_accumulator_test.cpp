// Wheel movement summed into clicks: every full notch either way is one click, parts of a notch
// wait for more movement, and each wheel sums on its own.

#include "platform/wheel_accumulator.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace tx {
namespace {

constexpr WheelAxis V = WheelAxis::Vertical;
constexpr WheelAxis H = WheelAxis::Horizontal;

struct Step {
    WheelAxis axis;
    int delta;
    int clicks;  // the clicks this step completes
};

struct Case {
    std::string name;
    std::vector<Step> steps;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class WheelAccumulatorTest : public testing::TestWithParam<Case> {};

TEST_P(WheelAccumulatorTest, CountsAClickForEveryFullNotch) {
    WheelAccumulator wheels;
    int index = 0;
    for (const Step& step : GetParam().steps) {
        EXPECT_EQ(wheels.add(step.axis, step.delta), step.clicks) << "step " << index;
        ++index;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Movements, WheelAccumulatorTest,
    testing::ValuesIn(std::vector<Case>{
        {"OneNotchUp", {{V, 120, 1}}},
        {"OneNotchDown", {{V, -120, 1}}},
        {"TwoHalfNotches", {{V, 60, 0}, {V, 60, 1}}},
        {"LessThanANotchWaitsForMore", {{V, 119, 0}, {V, 0, 0}, {V, 1, 1}}},
        {"AFastTurnOfThreeNotches", {{V, 360, 3}}},
        {"ANotchAndAHalfLeavesTheHalf", {{V, 180, 1}, {V, 60, 1}}},
        {"BackAndForthCancels", {{V, 100, 0}, {V, -100, 0}, {V, 100, 0}}},
        {"MixedSignsNetANotch", {{V, 90, 0}, {V, -30, 0}, {V, 60, 1}}},
        {"MixedSignsDownwards", {{V, -90, 0}, {V, 30, 0}, {V, -60, 1}, {V, -60, 0}, {V, -60, 1}}},
        {"TheWheelsSumApart", {{V, 60, 0}, {H, 60, 0}, {H, 60, 1}, {V, 60, 1}}},
        {"HorizontalBothWays", {{H, -120, 1}, {H, 120, 1}}},
        {"HorizontalHalvesDoNotMixWithVertical", {{H, 60, 0}, {V, -60, 0}, {H, -60, 0}}},
    }),
    [](const testing::TestParamInfo<Case>& param) { return param.param.name; });

TEST(WheelAccumulatorResetTest, ForgetsThePartsOfANotchOfBothWheels) {
    WheelAccumulator wheels;
    EXPECT_EQ(wheels.add(WheelAxis::Vertical, 100), 0);
    EXPECT_EQ(wheels.add(WheelAxis::Horizontal, -100), 0);
    wheels.reset();
    EXPECT_EQ(wheels.add(WheelAxis::Vertical, 100), 0);
    EXPECT_EQ(wheels.add(WheelAxis::Horizontal, -100), 0);
    EXPECT_EQ(wheels.add(WheelAxis::Vertical, 20), 1);
    EXPECT_EQ(wheels.add(WheelAxis::Horizontal, -20), 1);
}

}  // namespace
}  // namespace tx

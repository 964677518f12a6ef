// What the input watcher counts of each raw key and button event.

#include "platform/x11/raw_input_kind.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/x11/input_tally.h"
#include "platform/x11/xlib.h"

namespace tx {
namespace {

constexpr int kKeyboard = 11;
constexpr int kMouse = 12;
constexpr int kXTestKeyboard = 5;
constexpr int kXTestPointer = 4;

struct Case {
    std::string name;
    RawInputEvent event;
    RawInputKind kind;
    int keystrokes;
    int clicks;
    uint64_t injected;
};

std::vector<Case> Cases() {
    return {
        {"KeyPress", {XI_RawKeyPress, 38, kKeyboard}, RawInputKind::Keystroke, 1, 0, 0},
        {"KeyRelease", {XI_RawKeyRelease, 38, kKeyboard}, RawInputKind::Ignored, 0, 0, 0},
        {"LeftButton", {XI_RawButtonPress, 1, kMouse}, RawInputKind::Click, 0, 1, 0},
        {"MiddleButton", {XI_RawButtonPress, 2, kMouse}, RawInputKind::Click, 0, 1, 0},
        {"RightButton", {XI_RawButtonPress, 3, kMouse}, RawInputKind::Click, 0, 1, 0},
        {"BackButton", {XI_RawButtonPress, 8, kMouse}, RawInputKind::Click, 0, 1, 0},
        {"ButtonRelease", {XI_RawButtonRelease, 1, kMouse}, RawInputKind::Ignored, 0, 0, 0},
        {"ButtonZero", {XI_RawButtonPress, 0, kMouse}, RawInputKind::Ignored, 0, 0, 0},
        {"WheelUp", {XI_RawButtonPress, 4, kMouse}, RawInputKind::WheelNotch, 0, 0, 0},
        {"WheelDown", {XI_RawButtonPress, 5, kMouse}, RawInputKind::WheelNotch, 0, 0, 0},
        {"WheelLeft", {XI_RawButtonPress, 6, kMouse}, RawInputKind::WheelNotch, 0, 0, 0},
        {"WheelRight", {XI_RawButtonPress, 7, kMouse}, RawInputKind::WheelNotch, 0, 0, 0},
        {"Motion", {XI_RawMotion, 0, kMouse}, RawInputKind::Ignored, 0, 0, 0},
        {"InjectedKey", {XI_RawKeyPress, 38, kXTestKeyboard}, RawInputKind::Injected, 0, 0, 1},
        {"InjectedButton", {XI_RawButtonPress, 1, kXTestPointer}, RawInputKind::Injected, 0, 0, 1},
        {"InjectedWheel", {XI_RawButtonPress, 4, kXTestPointer}, RawInputKind::Injected, 0, 0, 1},
        {"InjectedRelease", {XI_RawKeyRelease, 38, kXTestKeyboard}, RawInputKind::Ignored, 0, 0, 0},
    };
}

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class RawInputKindTest : public ::testing::TestWithParam<Case> {};

TEST_P(RawInputKindTest, ClassifiesAndCounts) {
    const Case& c = GetParam();
    const std::vector<int> injecting{kXTestPointer, kXTestKeyboard};
    EXPECT_EQ(ClassifyRawInput(c.event, injecting), c.kind);

    InputTally tally;
    tally.setInjectingDevices(injecting);
    EXPECT_EQ(tally.handle(c.event), c.kind);
    EXPECT_EQ(tally.takeKeystrokes(), c.keystrokes);
    EXPECT_EQ(tally.takeClicks(), c.clicks);
    EXPECT_EQ(tally.injectedSeen(), c.injected);
}

INSTANTIATE_TEST_SUITE_P(Events, RawInputKindTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& c) { return c.param.name; });

// A device that injected once but is gone is not remembered: the list is the current one.
TEST(InputTallyTest, InjectingDevicesAreReplacedAsTheDeviceListChanges) {
    InputTally tally;
    tally.setInjectingDevices({kXTestKeyboard});
    EXPECT_EQ(tally.handle({XI_RawKeyPress, 38, kXTestKeyboard}), RawInputKind::Injected);
    tally.setInjectingDevices({kXTestPointer});
    EXPECT_EQ(tally.handle({XI_RawKeyPress, 38, kXTestKeyboard}), RawInputKind::Keystroke);
    EXPECT_EQ(tally.injectingDeviceCount(), 1);
}

TEST(InputTallyTest, KeystrokesAndClicksAreTakenSeparatelySinceTheirLastTaking) {
    InputTally tally;
    for (int i = 0; i < 3; ++i) {
        (void)tally.handle({XI_RawKeyPress, 38, kKeyboard});
    }
    (void)tally.handle({XI_RawButtonPress, 1, kMouse});
    (void)tally.handle({XI_RawButtonPress, 3, kMouse});

    EXPECT_EQ(tally.takeKeystrokes(), 3);
    EXPECT_EQ(tally.takeKeystrokes(), 0);
    (void)tally.handle({XI_RawButtonPress, 2, kMouse});
    EXPECT_EQ(tally.takeClicks(), 3);  // taking the keystrokes left the clicks alone
    EXPECT_EQ(tally.takeClicks(), 0);
}

TEST(InputTallyTest, DiscardForgetsBothCountsButNotTheInjectedOnes) {
    InputTally tally;
    tally.setInjectingDevices({kXTestKeyboard});
    (void)tally.handle({XI_RawKeyPress, 38, kKeyboard});
    (void)tally.handle({XI_RawButtonPress, 1, kMouse});
    (void)tally.handle({XI_RawKeyPress, 38, kXTestKeyboard});
    tally.discard();
    EXPECT_EQ(tally.takeKeystrokes(), 0);
    EXPECT_EQ(tally.takeClicks(), 0);
    EXPECT_EQ(tally.injectedSeen(), 1u);
}

// Each wheel button is one notch of its wheel, up and right positive.
TEST(WheelMovementTest, EachWheelButtonIsOneNotchOfItsWheel) {
    constexpr int kNotch = WheelAccumulator::kNotch;
    EXPECT_EQ(WheelMovementOfButton(4), (WheelMovement{WheelAxis::Vertical, kNotch}));
    EXPECT_EQ(WheelMovementOfButton(5), (WheelMovement{WheelAxis::Vertical, -kNotch}));
    EXPECT_EQ(WheelMovementOfButton(6), (WheelMovement{WheelAxis::Horizontal, -kNotch}));
    EXPECT_EQ(WheelMovementOfButton(7), (WheelMovement{WheelAxis::Horizontal, kNotch}));
    for (const int button : {0, 1, 2, 3, 8, 9}) {
        EXPECT_FALSE(WheelMovementOfButton(button)) << button;
    }
}

}  // namespace
}  // namespace tx

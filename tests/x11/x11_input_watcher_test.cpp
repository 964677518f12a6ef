// The in-process input watcher on the test display, fed by xdotool: keys, buttons and wheel
// notches, all injected, so nothing is counted; and the way the session counts with it.

#include "platform/x11/x11_input_watcher.h"

#include <gtest/gtest.h>

#include "engine/watcher_input_meter.h"
#include "platform/x11/x_handles.h"
#include "tests/x11/injected_input.h"
#include "tests/x11/test_screen.h"

namespace tx {
namespace {

class X11InputWatcherTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(display_) << "no X display"; }

    XDisplayHandle display_ = test::OpenTestDisplay();
};

TEST_F(X11InputWatcherTest, InjectedKeysClicksAndWheelNotchesAreNotCounted) {
    X11InputWatcher watcher;
    ASSERT_TRUE(watcher.start());
    const test::ClickCatcher catcher(display_.get());
    ASSERT_TRUE(test::InjectKeysAndClicks());
    ASSERT_EQ(test::Xdotool({"click", "--repeat", "3", "4", "click", "6", "click", "7"}), 0);
    EXPECT_EQ(watcher.takeKeystrokes(), 0);
    EXPECT_EQ(watcher.takeClicks(), 0);
}

TEST_F(X11InputWatcherTest, StartsOnceAndAgainAfterAStop) {
    X11InputWatcher watcher;
    ASSERT_TRUE(watcher.start());
    ASSERT_TRUE(watcher.start());  // keeps the running thread
    watcher.stop();
    watcher.stop();
    EXPECT_EQ(watcher.takeKeystrokes(), 0);
    EXPECT_EQ(watcher.takeClicks(), 0);
    watcher.discard();
    ASSERT_TRUE(watcher.start());
}

TEST_F(X11InputWatcherTest, TheSessionCountsNothingInjectedThroughTheWatcherMeter) {
    X11InputWatcher watcher;
    WatcherInputMeter meter(watcher);
    meter.install();
    meter.install();
    const test::ClickCatcher catcher(display_.get());
    ASSERT_TRUE(test::InjectKeysAndClicks());
    EXPECT_EQ(meter.take(), InputCounts{});
    meter.discard();
    EXPECT_EQ(meter.take(), InputCounts{});
    meter.stop();
}

// A watcher that cannot start counts nothing, and the session goes on without a word.
TEST(X11InputWatcherStartTest, AWatcherOnAMissingDisplayCountsNothing) {
    X11InputWatcher watcher(":9876");
    const Status started = watcher.start();
    ASSERT_FALSE(started);
    EXPECT_NE(started.message().find(":9876"), std::string::npos) << started.message();

    WatcherInputMeter meter(watcher);
    meter.install();
    EXPECT_EQ(meter.take(), InputCounts{});
    meter.discard();
    meter.stop();
}

}  // namespace
}  // namespace tx

#include "platform/x11/x11_screensaver_state.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/x11/test_screen.h"

namespace tx {
namespace {

// Switches the server's screen saver on and off as `xset s activate` and `xset s reset` do; it is
// off again when the test ends, so later tests see the screen.
class ScreensaverTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(display_) << "no X display";
        Result<std::unique_ptr<X11ScreensaverState>> opened = X11ScreensaverState::Open();
        ASSERT_TRUE(opened) << opened.message();
        state_ = std::move(opened).value();
    }
    void TearDown() override {
        if (display_) {
            force(ScreenSaverReset);
        }
    }

    void force(int mode) {
        XForceScreenSaver(display_.get(), mode);
        XSync(display_.get(), False);
    }

    XDisplayHandle display_ = test::OpenTestDisplay();
    std::unique_ptr<X11ScreensaverState> state_;
};

TEST_F(ScreensaverTest, FollowsTheServersSaver) {
    ASSERT_TRUE(state_->hasExtension());
    EXPECT_FALSE(state_->running()) << "running on a display nobody blanked";

    force(ScreenSaverActive);
    EXPECT_TRUE(state_->running()) << "after activate";

    force(ScreenSaverReset);
    EXPECT_FALSE(state_->running()) << "after reset";

    force(ScreenSaverActive);
    EXPECT_TRUE(state_->running()) << "after a second activate";
}

TEST(X11ScreensaverStateOpen, UnknownDisplayIsAnError) {
    const Result<std::unique_ptr<X11ScreensaverState>> opened = X11ScreensaverState::Open(":4095");
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.message().find(":4095"), std::string::npos);
}

}  // namespace
}  // namespace tx

// The input counter against a real X server, fed by xdotool. The test display has no input of
// its own: everything arrives through the XTEST devices, so nothing may be counted, while the
// injected presses show that the counter was listening.

#include "platform/x11/xinput_counter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/x11/x_handles.h"
#include "tests/support/eventually.h"
#include "tests/x11/injected_input.h"
#include "tests/x11/test_screen.h"

namespace tx {
namespace {

class XInputCounterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(display_) << "no X display";
        Result<std::unique_ptr<XInputCounter>> started = XInputCounter::Start();
        ASSERT_TRUE(started) << started.message();
        counter_ = std::move(started).value();
    }

    XDisplayHandle display_ = test::OpenTestDisplay();
    std::unique_ptr<XInputCounter> counter_;
};

TEST_F(XInputCounterTest, InjectedKeysAndClicksAreSeenButNotCounted) {
    const test::ClickCatcher catcher(display_.get());
    EXPECT_GE(counter_->injectingDeviceCount(), 2);  // the core keyboard's and pointer's

    ASSERT_TRUE(test::InjectKeysAndClicks());

    ASSERT_TRUE(test::Eventually(
        [&] { return counter_->injectedSeen() >= static_cast<uint64_t>(test::kInjectedPresses); }));
    EXPECT_EQ(counter_->injectedSeen(), static_cast<uint64_t>(test::kInjectedPresses));
    EXPECT_EQ(counter_->takeKeystrokes(), 0);
    EXPECT_EQ(counter_->takeClicks(), 0);
}

// The id of the master device named `name`, or 0.
int DeviceId(Display* display, const std::string& name) {
    int count = 0;
    const XIDeviceInfoHandle devices(XIQueryDevice(display, XIAllMasterDevices, &count));
    for (int i = 0; devices && i < count; ++i) {
        if (name == devices.get()[i].name) {
            return devices.get()[i].deviceid;
        }
    }
    return 0;
}

// A new master pair brings XTEST devices of its own; the counter learns them, and forgets them
// when the pair goes.
TEST_F(XInputCounterTest, LearnsTheXTestDevicesOfAMasterAddedLater) {
    const int before = counter_->injectingDeviceCount();
    char name[] = "txprobe";
    XIAddMasterInfo add{};
    add.type = XIAddMaster;
    add.name = name;
    add.send_core = True;
    add.enable = True;
    XIChangeHierarchy(display_.get(), reinterpret_cast<XIAnyHierarchyChangeInfo*>(&add), 1);
    XSync(display_.get(), False);
    const int pointer = DeviceId(display_.get(), "txprobe pointer");
    ASSERT_NE(pointer, 0);

    EXPECT_TRUE(test::Eventually([&] { return counter_->injectingDeviceCount() == before + 2; }));

    XIRemoveMasterInfo remove{};
    remove.type = XIRemoveMaster;
    remove.deviceid = pointer;
    remove.return_mode = XIFloating;
    XIChangeHierarchy(display_.get(), reinterpret_cast<XIAnyHierarchyChangeInfo*>(&remove), 1);
    XSync(display_.get(), False);
    EXPECT_TRUE(test::Eventually([&] { return counter_->injectingDeviceCount() == before; }));
}

TEST(XInputCounterStartTest, AMissingDisplayIsAnErrorThatNamesIt) {
    const Result<std::unique_ptr<XInputCounter>> started = XInputCounter::Start(":9876");
    ASSERT_FALSE(started);
    EXPECT_NE(started.message().find(":9876"), std::string::npos) << started.message();
}

}  // namespace
}  // namespace tx

// The input-counting library on the test display, loaded by its absolute path and unloaded after
// each call as the client does. The test display has no input of its own, only xdotool's, which
// is injected and never counted; that the counting runs on is seen from its thread, which lives
// in the library across its unloading until Unhook.

#include <dirent.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/shared_library.h"
#include "platform/x11/x_handles.h"
#include "tests/support/eventually.h"
#include "tests/x11/injected_input.h"
#include "tests/x11/test_screen.h"

namespace tx {
namespace {

const std::string kLibrary = std::string(TX_APP_FOLDER) + "libinputmeter.so";

// The threads of this process.
int ThreadCount() {
    DIR* tasks = ::opendir("/proc/self/task");
    if (tasks == nullptr) {
        return -1;
    }
    int count = 0;
    while (const dirent* entry = ::readdir(tasks)) {
        if (entry->d_name[0] != '.') {
            ++count;
        }
    }
    ::closedir(tasks);
    return count;
}

// Loads the library, calls its function `name` and unloads it, as the client does; -1 when the
// library or the function cannot be found.
int CallOnce(const std::string& name) {
    const Result<SharedLibrary> library = SharedLibrary::Open(kLibrary);
    if (!library) {
        ADD_FAILURE() << library.message();
        return -1;
    }
    const Result<void*> function = library->symbol(name);
    if (!function) {
        ADD_FAILURE() << function.message();
        return -1;
    }
    return SharedLibrary::AsFunction<int()>(*function)();
}

class InputMeterLibraryTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(display_) << "no X display"; }
    void TearDown() override { EXPECT_EQ(CallOnce("Unhook"), 1); }

    XDisplayHandle display_ = test::OpenTestDisplay();
    int threadsBefore_ = ThreadCount();
};

TEST_F(InputMeterLibraryTest, KeepsCountingAcrossUnloadsAndNeverCountsInjectedInput) {
    ASSERT_EQ(CallOnce("InstallHook"), 1);
    EXPECT_EQ(ThreadCount(), threadsBefore_ + 1);  // unloaded, its counter still runs
    EXPECT_EQ(CallOnce("InstallHook"), 1);         // a second session start keeps it
    EXPECT_EQ(ThreadCount(), threadsBefore_ + 1);

    {
        const test::ClickCatcher catcher(display_.get());
        ASSERT_TRUE(test::InjectKeysAndClicks());
    }
    EXPECT_EQ(CallOnce("GetKeyStrokes"), 0);
    EXPECT_EQ(CallOnce("GetMouseClicks"), 0);

    EXPECT_EQ(CallOnce("Unhook"), 1);
    EXPECT_EQ(ThreadCount(), threadsBefore_);  // its thread has ended
    EXPECT_EQ(CallOnce("GetKeyStrokes"), 0);
}

// The client loads and unloads the library at every tick while the counter's thread runs in it.
TEST_F(InputMeterLibraryTest, SurvivesAHundredLoadsAndUnloadsWhileCounting) {
    ASSERT_EQ(CallOnce("InstallHook"), 1);
    const test::ClickCatcher catcher(display_.get());
    for (int i = 0; i < 100; ++i) {
        const Result<SharedLibrary> library = SharedLibrary::Open(kLibrary);
        ASSERT_TRUE(library) << library.message();
        const Result<void*> keystrokes = library->symbol("GetKeyStrokes");
        const Result<void*> clicks = library->symbol("GetMouseClicks");
        ASSERT_TRUE(keystrokes && clicks);
        EXPECT_EQ(SharedLibrary::AsFunction<int()>(*keystrokes)(), 0);
        EXPECT_EQ(SharedLibrary::AsFunction<int()>(*clicks)(), 0);
        if (i % 25 == 0) {
            ASSERT_TRUE(test::InjectKeysAndClicks());  // the thread is busy while unloaded
        }
    }
    EXPECT_EQ(ThreadCount(), threadsBefore_ + 1);
}

TEST_F(InputMeterLibraryTest, CountsAgainAfterUnhookAndAReload) {
    ASSERT_EQ(CallOnce("InstallHook"), 1);
    ASSERT_EQ(CallOnce("Unhook"), 1);
    EXPECT_EQ(ThreadCount(), threadsBefore_);
    ASSERT_EQ(CallOnce("InstallHook"), 1);
    EXPECT_EQ(ThreadCount(), threadsBefore_ + 1);
    EXPECT_EQ(CallOnce("GetKeyStrokes"), 0);
    EXPECT_EQ(CallOnce("GetMouseClicks"), 0);
}

}  // namespace
}  // namespace tx

// The desktop shell's fall-back when no file manager answers on the session bus: the folder
// opener, started without waiting through the runner that owns it.

#include "platform/desktop_shell.h"

#include <gtest/gtest.h>

#include "tests/support/scripted_runner.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

constexpr const char* kOpener = "/opt/test/folder-opener";

class DesktopShellTest : public ::testing::Test {
  protected:
    test::ScriptedRunner runner_;
    FreedesktopShell shell_{runner_, kOpener};
    test::TempFolder folder_;
};

TEST_F(DesktopShellTest, FolderOpenerIsStartedWithoutWaiting) {
    runner_.startResult = pid_t{4242};
    const std::string item = folder_.write("sub folder/item.log", "x");

    ASSERT_TRUE(shell_.showItemInFolder(item));

    ASSERT_EQ(runner_.started.size(), 1u) << "a file manager answered on the session bus";
    const CommandLine& opener = runner_.started[0];
    EXPECT_EQ(opener.program, kOpener);
    EXPECT_EQ(opener.arguments, std::vector<std::string>{folder_ / "sub folder"});
    EXPECT_EQ(opener.text(), std::string(kOpener) + " \"" + (folder_ / "sub folder") + "\"");
    EXPECT_TRUE(runner_.calls.empty()) << "the shell never waits for the opener";
}

TEST_F(DesktopShellTest, OpenerThatCannotStartIsReported) {
    const std::string item = folder_.write("item.log", "x");

    const Status shown = shell_.showItemInFolder(item);

    ASSERT_EQ(runner_.started.size(), 1u) << "a file manager answered on the session bus";
    ASSERT_FALSE(shown);
    EXPECT_NE(shown.message().find("cannot start /opt/test/folder-opener: not started"),
              std::string::npos)
        << shown.message();
}

TEST_F(DesktopShellTest, ItemWithoutPathIsRefused) {
    EXPECT_FALSE(shell_.showItemInFolder(""));
    EXPECT_TRUE(runner_.started.empty());
}

}  // namespace
}  // namespace tx

// The script that gives tests and the demo their private display of two monitors and a tray host.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/run_program.h"

namespace tx::test {
namespace {

// The demo runs its console through this script: what the command prints is all there is.
TEST(TestDisplayScriptTest, SetsUpTwoMonitorsAndPrintsOnlyTheCommandsOutput) {
    TempFolder scratch;
    const ProgramRun run = RunCapturingOutput(
        "/bin/bash",
        {std::string(TX_SOURCE_DIR) + "/scripts/with-test-display.sh", "xrandr", "--listmonitors"},
        scratch, {"PATH=/usr/bin:/bin", "HOME=" + scratch.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out,
              "Monitors: 2\n"
              " 0: LEFT 1920/508x1080/286+0+0  screen\n"
              " 1: RIGHT 1920/508x1080/286+1920+0 \n");
}

// The command starts once the tray host holds its selection: a probe that does not wait finds it
// owned, and the script said nothing about a missing wait.
TEST(TestDisplayScriptTest, StartsTheCommandOnceTheTrayHostOwnsItsSelection) {
    TempFolder scratch;
    const ProgramRun run =
        RunCapturingOutput("/bin/bash",
                           {std::string(TX_SOURCE_DIR) + "/scripts/with-test-display.sh",
                            TX_X_SELECTION_WAIT, "_NET_SYSTEM_TRAY_S0", "0"},
                           scratch,
                           {"PATH=/usr/bin:/bin", "HOME=" + scratch.path(),
                            std::string("TX_X_SELECTION_WAIT=") + TX_X_SELECTION_WAIT});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace tx::test

// Two client processes started at once: the second is refused and leaves no files behind.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

namespace fs = std::filesystem;

// A probe process pretending to be `exe`, with its standard output on a pipe; killed if it still
// runs at the end.
test::RunningProgram StartProbe(const std::vector<std::string>& env, const std::string& exe,
                                int holdMs) {
    test::SpawnOptions options;
    options.environment = env;
    options.outputToPipe = true;
    options.stopSignal = SIGKILL;
    return test::RunningProgram(TX_INSTANCE_PROBE, {exe, std::to_string(holdMs)}, options);
}

TEST(SingleInstance, SecondProcessIsRefusedWhileTheFirstRuns) {
    test::TempFolder root;
    root.write("app/deskshot", "");
    fs::create_directories(root / "runtime");
    fs::create_directories(root / "home");
    const std::vector<std::string> env = {
        "HOME=" + root / "home",
        "XDG_DATA_HOME=" + root / "first-data",
        "XDG_CONFIG_HOME=" + root / "config",
        "XDG_RUNTIME_DIR=" + root / "runtime",
        "TZ=UTC",
    };
    test::RunningProgram first = StartProbe(env, root / "app/txclient", 20000);
    ASSERT_EQ(first.readLine(), "READY");

    std::vector<std::string> secondEnv = env;
    secondEnv[1] = "XDG_DATA_HOME=" + root / "second-data";
    test::RunningProgram second = StartProbe(secondEnv, root / "app/txclient", 0);
    EXPECT_EQ(second.readLine(), "MESSAGE:The Client is already running.");
    EXPECT_EQ(second.wait(), 2);
    EXPECT_FALSE(fs::exists(root / "second-data")) << "the refused process created files";
}

TEST(SingleInstance, NextProcessStartsOnceTheFirstHasEnded) {
    test::TempFolder root;
    root.write("app/deskshot", "");
    fs::create_directories(root / "runtime");
    const std::vector<std::string> env = {
        "HOME=" + root / "home",
        "XDG_DATA_HOME=" + root / "data",
        "XDG_RUNTIME_DIR=" + root / "runtime",
    };
    {
        test::RunningProgram first = StartProbe(env, root / "app/txclient", 0);
        ASSERT_EQ(first.readLine(), "READY");
        ASSERT_EQ(first.wait(), 0);
    }
    test::RunningProgram next = StartProbe(env, root / "app/txclient", 0);
    EXPECT_EQ(next.readLine(), "READY");
    EXPECT_EQ(next.wait(), 0);
}

}  // namespace
}  // namespace tx

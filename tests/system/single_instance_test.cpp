// Two client processes started at once: the second is refused and leaves no files behind.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace tx {
namespace {

namespace fs = std::filesystem;

// A probe process with its standard output on a pipe.
class Probe {
  public:
    Probe(const std::vector<std::string>& env, const std::string& exe, int holdMs) {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::vector<std::string> args = {TX_INSTANCE_PROBE, exe, std::to_string(holdMs)};
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        std::vector<std::string> envCopy = env;
        std::vector<char*> envp;
        for (std::string& e : envCopy) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        posix_spawn(&pid_, TX_INSTANCE_PROBE, &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fdopen(fds[0], "r");
    }
    ~Probe() {
        if (out_ != nullptr) {
            std::fclose(out_);
        }
        if (pid_ > 0 && !waited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    // The next line the probe printed, without its line end; empty at the end of output.
    std::string readLine() {
        char buffer[512];
        if (out_ == nullptr || std::fgets(buffer, sizeof buffer, out_) == nullptr) {
            return {};
        }
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        return line;
    }

    int exitCode() {
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

  private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    bool waited_ = false;
};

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
    Probe first(env, root / "app/txclient", 20000);
    ASSERT_EQ(first.readLine(), "READY");

    std::vector<std::string> secondEnv = env;
    secondEnv[1] = "XDG_DATA_HOME=" + root / "second-data";
    Probe second(secondEnv, root / "app/txclient", 0);
    EXPECT_EQ(second.readLine(), "MESSAGE:The Client is already running.");
    EXPECT_EQ(second.exitCode(), 2);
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
        Probe first(env, root / "app/txclient", 0);
        ASSERT_EQ(first.readLine(), "READY");
        ASSERT_EQ(first.exitCode(), 0);
    }
    Probe next(env, root / "app/txclient", 0);
    EXPECT_EQ(next.readLine(), "READY");
    EXPECT_EQ(next.exitCode(), 0);
}

}  // namespace
}  // namespace tx

// The process runner against real programs.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "foundation/trace_process_log.h"
#include "platform/linux/posix_process_runner.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using namespace std::chrono_literals;

constexpr const char* kShell = "/bin/sh";

CommandLine Script(const std::string& script, std::vector<std::string> arguments = {}) {
    std::vector<std::string> words{"-c", script, "sh"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    return CommandLine{kShell, words};
}

pid_t ReadPid(const std::string& path) {
    std::ifstream file(path);
    pid_t pid = 0;
    file >> pid;
    return pid;
}

// The state letter of /proc/<pid>/stat, or 0 when there is no such process.
char ProcessState(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const size_t close = text.rfind(')');
    return close == std::string::npos || close + 2 >= text.size() ? 0 : text[close + 2];
}

// A process that has ended, even when whoever collects orphans has not done so yet.
bool HasEnded(pid_t pid) {
    for (int i = 0; i < 100; ++i) {
        const char state = ProcessState(pid);
        if (state == 0 || state == 'Z' || state == 'X') {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return false;
}

// Gone and collected by the runner: not even a zombie child of this process is left.
bool IsCollected(pid_t pid) {
    return ::waitpid(pid, nullptr, WNOHANG) < 0 && errno == ECHILD;
}

class ProcessRunnerTest : public ::testing::Test {
  protected:
    test::RecordingLogger log_;
    TraceProcessLog runnerLog_{log_};
    PosixProcessRunner runner_{runnerLog_, 200ms};
    test::TempFolder folder_;
};

TEST_F(ProcessRunnerTest, ProgramThatEndsInTimeGivesZero) {
    EXPECT_EQ(runner_.ExecuteCommand(CommandLine{"/bin/true", {}}, 10), kProcessEnded);
    EXPECT_TRUE(log_.contains("exit successfully (status: 0)"));
}

TEST_F(ProcessRunnerTest, TimeOutZeroWaitsForTheEnd) {
    const std::string done = folder_ / "done";
    EXPECT_EQ(runner_.ExecuteCommand(Script("sleep 1; echo yes > \"$1\"", {done}), 0),
              kProcessEnded);
    EXPECT_EQ(test::ReadWholeFile(done), "yes\n");
    EXPECT_TRUE(log_.contains("debug|[ExecuteCommand]|Process has started (Process ID: "));
    EXPECT_TRUE(log_.contains(", Timeout: 0 sec)"));
}

TEST_F(ProcessRunnerTest, OverrunningProgramIsStoppedWithItsHelpers) {
    const std::string pidFile = folder_ / "pid";
    const std::string helperFile = folder_ / "helper";
    const CommandLine command =
        Script("sleep 30 & echo $! > \"$2\"; echo $$ > \"$1\"; wait", {pidFile, helperFile});

    EXPECT_EQ(runner_.ExecuteCommand(command, 1), kProcessTimedOut);

    const pid_t pid = ReadPid(pidFile);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(IsCollected(pid));
    EXPECT_TRUE(HasEnded(ReadPid(helperFile)));
    const std::string id = std::to_string(pid);
    EXPECT_TRUE(log_.contains("trace|[ExecuteCommand]|Process (ID: " + id + ") timed out"));
    EXPECT_TRUE(log_.contains("debug|SafeTerminateProcess|Process is still running."));
    EXPECT_TRUE(log_.contains("debug|SafeTerminateProcess|Process terminated successfully."));
}

TEST_F(ProcessRunnerTest, ProgramIgnoringTerminationIsKilled) {
    const std::string pidFile = folder_ / "pid";
    const CommandLine command = Script("trap '' TERM; echo $$ > \"$1\"; exec sleep 30", {pidFile});

    EXPECT_EQ(runner_.ExecuteCommand(command, 1), kProcessTimedOut);

    const pid_t pid = ReadPid(pidFile);
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(IsCollected(pid));
}

TEST_F(ProcessRunnerTest, MissingProgramCannotStart) {
    const CommandLine command{folder_ / "no-such-program", {}};
    EXPECT_EQ(runner_.ExecuteCommand(command, 5), kProcessWaitFailed);
    EXPECT_TRUE(log_.contains("trace|[ExecuteCommand]|CreateProcess fails (error code: 2)"));

    const Result<pid_t> detached = runner_.ExecuteCommandNoWait(command);
    ASSERT_FALSE(detached);
    EXPECT_EQ(detached.error().code, ENOENT);
    EXPECT_TRUE(log_.contains("debug|[ExecuteCommandNoWait]|CreateProcess fails (error code: 2)"));
}

TEST_F(ProcessRunnerTest, ArgumentsArriveUnchanged) {
    const std::string out = folder_ / "arguments";
    const std::vector<std::string> arguments{"a b",        "\"quoted\"",  "", "$HOME",
                                             "; rm -rf x", "back\\slash", "*"};
    std::vector<std::string> words{out};
    words.insert(words.end(), arguments.begin(), arguments.end());

    EXPECT_EQ(
        runner_.ExecuteCommand(
            Script("o=$1; shift; for a in \"$@\"; do printf '%s|' \"$a\"; done > \"$o\"", words),
            10),
        kProcessEnded);

    std::string expected;
    for (const std::string& argument : arguments) {
        expected += argument + "|";
    }
    EXPECT_EQ(test::ReadWholeFile(out), expected);
}

// Secrets reach a helper on its standard input, never on its command line; a helper that does
// not read them, or has ended before they are written, does not hold the client up.
TEST_F(ProcessRunnerTest, StandardInputPayloadReachesTheProgram) {
    const std::string out = folder_ / "input";
    CommandLine reader = Script("cat > \"$1\"", {out});
    reader.standardInput = "s3cr3t-key\ntoken\n";
    EXPECT_EQ(runner_.ExecuteCommand(reader, 10), kProcessEnded);
    EXPECT_EQ(test::ReadWholeFile(out), "s3cr3t-key\ntoken\n");
    EXPECT_FALSE(log_.contains("s3cr3t"));
    EXPECT_EQ(reader.text().find("s3cr3t"), std::string::npos);

    CommandLine deaf{"/bin/true", {}};
    deaf.standardInput = std::string(CommandLine::kMaxStandardInput, 'x');
    EXPECT_EQ(runner_.ExecuteCommand(deaf, 10), kProcessEnded);

    deaf.standardInput += "x";
    EXPECT_EQ(runner_.ExecuteCommand(deaf, 10), kProcessWaitFailed);
}

// A stop ends the helper being waited for, even one waited for without limit, and no helper
// starts after it.
TEST_F(ProcessRunnerTest, StopWaitingEndsTheRunningProgramAndRefusesLaterOnes) {
    const std::string pidFile = folder_ / "pid";
    std::thread stopper([this, pidFile] {
        while (ReadPid(pidFile) <= 0) {
            std::this_thread::sleep_for(10ms);
        }
        runner_.stopWaiting();
    });
    EXPECT_EQ(runner_.ExecuteCommand(Script("echo $$ > \"$1\"; exec sleep 60", {pidFile}), 0),
              kProcessTimedOut);
    stopper.join();
    EXPECT_TRUE(IsCollected(ReadPid(pidFile)));
    EXPECT_TRUE(log_.contains(") stopped"));

    const std::string never = folder_ / "never";
    EXPECT_EQ(runner_.ExecuteCommand(Script("touch \"$1\"", {never}), 10), kProcessWaitFailed);
    EXPECT_FALSE(std::filesystem::exists(never));
}

// The child runs in a session of its own, reads nothing and holds no descriptor of ours.
TEST_F(ProcessRunnerTest, ChildStartsDetachedFromTheClient) {
    const std::string out = folder_ / "child";
    // Deliberately without close-on-exec, at a number the shell does not use itself.
    const int opened = ::open("/dev/null", O_RDONLY);
    ASSERT_GE(opened, 0);
    const int leaked = ::dup2(opened, 57);
    ::close(opened);
    ASSERT_EQ(leaked, 57);

    EXPECT_EQ(runner_.ExecuteCommand(
                  Script("{ echo $$; cut -d' ' -f6 /proc/$$/stat; readlink /proc/$$/fd/0;"
                         " ls /proc/$$/fd | tr '\\n' ' '; } > \"$1\"",
                         {out}),
                  10),
              kProcessEnded);
    ::close(leaked);

    std::ifstream file(out);
    std::string pid, session, input, descriptors;
    std::getline(file, pid);
    std::getline(file, session);
    std::getline(file, input);
    std::getline(file, descriptors);
    EXPECT_EQ(session, pid);
    EXPECT_EQ(input, "/dev/null");
    EXPECT_EQ(descriptors.find(std::to_string(leaked) + " "), std::string::npos) << descriptors;
}

// A worker's runner, whose helpers end with it, starts them the same way: in a session of their
// own, with their input, and a missing program is reported as such.
TEST_F(ProcessRunnerTest, ChildEndingWithItsCallerStartsTheSameWay) {
    PosixProcessRunner ending(runnerLog_, 200ms, PosixProcessRunner::ChildLifetime::EndsWithCaller);
    const std::string out = folder_ / "child";
    CommandLine child = Script("{ echo $$; cut -d' ' -f6 /proc/$$/stat; cat; } > \"$1\"", {out});
    child.standardInput = "s3cr3t\n";
    EXPECT_EQ(ending.ExecuteCommand(child, 10), kProcessEnded);
    std::ifstream file(out);
    std::string pid, session, input;
    std::getline(file, pid);
    std::getline(file, session);
    std::getline(file, input);
    EXPECT_EQ(session, pid);
    EXPECT_EQ(input, "s3cr3t");

    EXPECT_EQ(ending.ExecuteCommand(CommandLine{folder_ / "no-such-program", {}}, 5),
              kProcessWaitFailed);
    EXPECT_TRUE(log_.contains("trace|[ExecuteCommand]|CreateProcess fails (error code: 2)"));
}

TEST_F(ProcessRunnerTest, StartedProgramCanBeTerminated) {
    const Result<pid_t> started = runner_.ExecuteCommandNoWait(CommandLine{"/bin/sleep", {"30"}});
    ASSERT_TRUE(started) << started.message();
    const pid_t pid = *started;
    const std::string id = std::to_string(pid);
    EXPECT_TRUE(log_.contains(
        "debug|[ExecuteCommandNoWait]|Trying to launch process with command: /bin/sleep 30"));
    EXPECT_TRUE(
        log_.contains("trace|[ExecuteCommandNoWait]|Process /bin/sleep has started "
                      "(Process ID: " +
                      id + ")"));
    EXPECT_EQ(::kill(pid, 0), 0);

    EXPECT_TRUE(runner_.TerminateProcessById(pid));
    EXPECT_TRUE(
        log_.contains("trace|[TerminateProcessById]|Successfully terminated process " + id));
    EXPECT_TRUE(IsCollected(pid));

    EXPECT_FALSE(runner_.TerminateProcessById(pid));
}

TEST_F(ProcessRunnerTest, ProcessesItDidNotStartAreRefused) {
    EXPECT_FALSE(runner_.TerminateProcessById(::getpid()));
    EXPECT_TRUE(log_.contains("trace|[TerminateProcessById]|Failed to open process " +
                              std::to_string(::getpid()) + ", Error Code "));
    EXPECT_FALSE(runner_.TerminateProcessById(0));
    EXPECT_FALSE(runner_.TerminateProcessById(-1));
}

TEST_F(ProcessRunnerTest, EndedDetachedProgramsAreCollected) {
    const Result<pid_t> started = runner_.ExecuteCommandNoWait(CommandLine{"/bin/true", {}});
    ASSERT_TRUE(started);
    ASSERT_TRUE(HasEnded(*started));

    // Any later call collects it; it no longer counts as a process of the runner.
    EXPECT_FALSE(runner_.TerminateProcessById(*started));
    EXPECT_TRUE(IsCollected(*started));
}

TEST(CommandLineTest, TextQuotesOnlyWhereNeeded) {
    const struct {
        CommandLine command;
        const char* text;
    } cases[] = {
        {{"/opt/app/tool", {}}, "/opt/app/tool"},
        {{"/opt/app/tool", {"3000", "/tmp/a b.jpg", "1"}}, "/opt/app/tool 3000 \"/tmp/a b.jpg\" 1"},
        {{"/opt/app/tool", {"", "tab\there"}}, "/opt/app/tool \"\" \"tab\there\""},
        {{"/opt/app/tool", {"s", "/tmp/a.jpg", "0", "/tmp/b c.txt"}, {1, 3}},
         "/opt/app/tool s \"/tmp/a.jpg\" 0 \"/tmp/b c.txt\""},
        {{"/opt/app/tool", {"/devnum", "1"}, {}}, "/opt/app/tool /devnum 1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.command.text(), c.text);
        EXPECT_EQ(
            c.command.program + (c.command.arguments.empty() ? "" : " ") + c.command.argumentText(),
            c.text);
    }
}

}  // namespace
}  // namespace tx

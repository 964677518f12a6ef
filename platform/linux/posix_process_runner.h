#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>

#include "platform/linux/unique_fd.h"
#include "platform/process_log.h"
#include "platform/process_runner.h"

namespace tx {

// Runs programs with posix_spawn and an argument vector, never through a shell. Each child starts
// in a session of its own with standard input and output on /dev/null, default signal handling and
// no descriptor but those three, in the client's current folder. A child that overruns its
// time-out is stopped with its whole process group: SIGTERM, a short grace, then SIGKILL. A
// command's standard-input payload reaches the child through a pipe.
class PosixProcessRunner final : public ProcessRunner {
  public:
    static constexpr std::chrono::milliseconds kDefaultTerminationGrace{2000};

    // Whether a program run by ExecuteCommand outlives the process that runs it.
    enum class ChildLifetime {
        Independent,
        // The system kills it (SIGKILL) when the thread that started it ends, that is with the
        // whole process however it ends: for a worker whose helpers must go when it is killed.
        EndsWithCaller,
    };

    explicit PosixProcessRunner(
        ProcessLog& log, std::chrono::milliseconds terminationGrace = kDefaultTerminationGrace,
        ChildLifetime lifetime = ChildLifetime::Independent);
    ~PosixProcessRunner() override;
    PosixProcessRunner(const PosixProcessRunner&) = delete;
    PosixProcessRunner& operator=(const PosixProcessRunner&) = delete;

    int ExecuteCommand(const CommandLine& command, int timeoutSeconds) override;
    Result<pid_t> ExecuteCommandNoWait(const CommandLine& command) override;
    // Ends the process group of a program started by ExecuteCommandNoWait; any other process id
    // is refused.
    bool TerminateProcessById(pid_t pid) override;
    void stopWaiting() override;

  private:
    class Child;

    void SafeTerminateProcess(const Child* child);
    // True when the child ended within `limit` (negative: without limit). False with `error` 0
    // when it did not or waiting was stopped, or with the system error code when polling failed.
    bool WaitForExit(const Child& child, std::chrono::milliseconds limit, int& error) const;
    int waitFor(const Child& child, int timeoutSeconds);
    void ReapFinishedLocked();

    ProcessLog& log_;
    std::chrono::milliseconds terminationGrace_;
    ChildLifetime lifetime_;
    std::mutex mutex_;
    std::set<pid_t> detached_;  // started without waiting and not reaped yet
    // Readable once stopWaiting was called.
    UniqueFd stopEvent_;
    std::atomic<bool> stopped_{false};
};

}  // namespace tx

#pragma once

#include <sys/types.h>

#include "platform/command_line.h"
#include "platform/result.h"

namespace tx {

// Wait results of ExecuteCommand, numbered as the logs and the service know them.
inline constexpr int kProcessEnded = 0;
inline constexpr int kProcessTimedOut = 258;
inline constexpr int kProcessWaitAbandoned = 128;
inline constexpr int kProcessWaitFailed = -1;

// Starts helper and outside programs as child processes.
class ProcessRunner {
  public:
    virtual ~ProcessRunner() = default;

    // Runs the program and waits at most `timeoutSeconds` (0: without limit). Returns
    // kProcessEnded when it ended in time, kProcessTimedOut after stopping a program that did
    // not, kProcessWaitFailed when it could not be started or waited for. The program's own
    // exit code is never read.
    virtual int ExecuteCommand(const CommandLine& command, int timeoutSeconds) = 0;

    // Starts the program and returns its process id at once.
    virtual Result<pid_t> ExecuteCommandNoWait(const CommandLine& command) = 0;

    // Ends a process the runner started; false when it is not running.
    virtual bool TerminateProcessById(pid_t pid) = 0;

    // Stops the program an ExecuteCommand waits for, as a time-out would, and makes every later
    // ExecuteCommand stop its program at once: for a thread that must end while a helper runs.
    virtual void stopWaiting() = 0;
};

}  // namespace tx

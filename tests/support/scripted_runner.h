#pragma once

#include <functional>
#include <vector>

#include "platform/process_runner.h"

namespace tx::test {

// Records every command and plays the program with `program`, which returns the wait result.
// Programs started without waiting are recorded and get `startResult`.
class ScriptedRunner final : public ProcessRunner {
  public:
    struct Call {
        CommandLine command;
        int timeoutSeconds;
    };

    int ExecuteCommand(const CommandLine& command, int timeoutSeconds) override {
        calls.push_back({command, timeoutSeconds});
        return program(command);
    }
    Result<pid_t> ExecuteCommandNoWait(const CommandLine& command) override {
        started.push_back(command);
        return startResult;
    }
    bool TerminateProcessById(pid_t) override { return false; }
    void stopWaiting() override { stopped = true; }

    std::vector<Call> calls;
    // Programs started without waiting, and what starting them gives.
    std::vector<CommandLine> started;
    Result<pid_t> startResult = Result<pid_t>::fail("not started");
    bool stopped = false;
    std::function<int(const CommandLine&)> program = [](const CommandLine&) { return 0; };
};

}  // namespace tx::test

#pragma once

#include <functional>
#include <vector>

#include "queue/process_runner.h"

namespace tx::test {

// Records every command and plays the program with `program`, which returns the wait result.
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
    Result<pid_t> ExecuteCommandNoWait(const CommandLine&) override {
        return Result<pid_t>::fail("not used");
    }
    bool TerminateProcessById(pid_t) override { return false; }

    std::vector<Call> calls;
    std::function<int(const CommandLine&)> program = [](const CommandLine&) { return 0; };
};

}  // namespace tx::test

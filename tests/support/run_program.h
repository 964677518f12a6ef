#pragma once

// Starts programs with an argument vector, never a shell: in the background for as long as a
// test needs them, or to the end for their exit code and what they printed.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

extern char** environ;

namespace tx::test {

// How a program is started and stopped.
struct SpawnOptions {
    // "NAME=value" entries; this process's environment when empty.
    std::vector<std::string> environment;
    // Where standard output goes (created or truncated); inherited when empty.
    std::string outputFile;
    // Where standard error goes; inherited when empty, with the output when the same file.
    std::string errorFile;
    // Standard output to a pipe that readLine() reads; outputFile is then not used.
    bool outputToPipe = false;
    // Where standard input comes from; inherited when empty.
    std::string inputFile;
    int stopSignal = SIGTERM;
};

// A program started with `arguments`; when the object goes and the program still runs, it gets
// the stop signal and is waited for.
class RunningProgram {
  public:
    RunningProgram(const std::string& program, const std::vector<std::string>& arguments,
                   SpawnOptions options = {})
        : stopSignal_(options.stopSignal) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (!options.inputFile.empty()) {
            posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, options.inputFile.c_str(),
                                             O_RDONLY, 0);
        }
        int pipeFds[2] = {-1, -1};
        if (options.outputToPipe && pipe2(pipeFds, O_CLOEXEC) == 0) {
            posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        } else if (!options.outputFile.empty()) {
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, options.outputFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        if (!options.errorFile.empty() && options.errorFile == options.outputFile) {
            posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        } else if (!options.errorFile.empty()) {
            posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.errorFile.c_str(),
                                             O_WRONLY | O_CREAT | O_TRUNC, 0600);
        }
        spawn(program, arguments, options.environment, actions);
        posix_spawn_file_actions_destroy(&actions);
        if (pipeFds[1] >= 0) {
            close(pipeFds[1]);
            output_ = fdopen(pipeFds[0], "r");
        }
    }
    ~RunningProgram() {
        stop();
        if (output_ != nullptr) {
            std::fclose(output_);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool started() const { return started_; }
    // The process id while the program runs; -1 once it has ended or when it did not start.
    pid_t pid() const { return pid_; }

    // Waits for the program to end. Its exit code; -1 when it did not start or did not exit
    // normally.
    int wait() {
        if (pid_ > 0) {
            int status = 0;
            while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
            }
            ended(status);
        }
        return exitCode_;
    }

    // True once the program has ended (or never started); does not wait.
    bool hasEnded() {
        int status = 0;
        if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_) {
            ended(status);
        }
        return pid_ <= 0;
    }

    // Sends the stop signal to a program that still runs and waits for it.
    void stop() {
        if (pid_ > 0) {
            kill(pid_, stopSignal_);
            wait();
        }
    }

    // The next line of the piped standard output, without its line end; empty at its end.
    std::string readLine() {
        char buffer[512];
        if (output_ == nullptr || std::fgets(buffer, sizeof buffer, output_) == nullptr) {
            return {};
        }
        std::string line(buffer);
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
        }
        return line;
    }

  private:
    void spawn(const std::string& program, const std::vector<std::string>& arguments,
               std::vector<std::string> environment, const posix_spawn_file_actions_t& actions) {
        std::vector<std::string> texts{program};
        texts.insert(texts.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& text : texts) {
            argv.push_back(text.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        started_ = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(),
                               environment.empty() ? environ : envp.data()) == 0;
        if (!started_) {
            pid_ = -1;
        }
    }

    void ended(int status) {
        exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        pid_ = -1;
    }

    int stopSignal_;
    pid_t pid_ = -1;
    bool started_ = false;
    int exitCode_ = -1;
    FILE* output_ = nullptr;
};

// Runs `program` (an absolute path) with `arguments` and waits for it. Its exit code; -1 when it
// could not be started or did not exit normally.
inline int RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    return RunningProgram(program, arguments).wait();
}

struct ProgramRun {
    int exitCode = -1;  // -1 when it could not be started or did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` and `environment` ("NAME=value" entries; this process's
// environment when empty) to its end. Its standard output and error go to files in `scratch`;
// its standard input is `input` when given, else inherited.
inline ProgramRun RunCapturingOutput(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const TempFolder& scratch,
                                     const std::vector<std::string>& environment = {},
                                     const std::optional<std::string>& input = std::nullopt) {
    const std::string outPath = scratch / "program.out";
    const std::string errPath = scratch / "program.err";
    SpawnOptions options;
    options.environment = environment;
    if (input) {
        options.inputFile = scratch.write("program.in", *input);
    }
    options.outputFile = outPath;
    options.errorFile = errPath;
    ProgramRun run;
    run.exitCode = RunningProgram(program, arguments, options).wait();
    run.out = ReadWholeFile(outPath);  // empty when the program never started
    run.err = ReadWholeFile(errPath);
    return run;
}

// This process's environment without the entries of `name`.
inline std::vector<std::string> EnvironmentWithout(const std::string& name) {
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        if (entry.rfind(name + "=", 0) != 0) {
            result.push_back(entry);
        }
    }
    return result;
}

// This process's environment with `entries` ("NAME=value") in force: each replaces the entry of
// its name, if there is one.
inline std::vector<std::string> EnvironmentWith(const std::vector<std::string>& entries) {
    std::vector<std::string> result;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('=') + 1);
        const bool replaced = std::any_of(entries.begin(), entries.end(),
                                          [&](const auto& own) { return own.rfind(name, 0) == 0; });
        if (!replaced) {
            result.push_back(entry);
        }
    }
    result.insert(result.end(), entries.begin(), entries.end());
    return result;
}

}  // namespace tx::test

#pragma once

// Runs programs with an argument vector, no shell: for their exit code alone, or also for what
// they printed.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace tx::test {

// Starts `program` (an absolute path) with `arguments`, the file actions and `environment` (this
// process's environment when null), and waits for it. Its exit code; -1 when it could not be
// started or did not exit normally.
inline int SpawnAndWait(const std::string& program, const std::vector<std::string>& arguments,
                        const posix_spawn_file_actions_t* actions, char* const* environment) {
    std::vector<std::string> texts{program};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) {
        argv.push_back(text.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), actions, nullptr, argv.data(),
                    environment == nullptr ? environ : environment) != 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs `program` (an absolute path) with `arguments` and waits for it. Its exit code; -1 when it
// could not be started or did not exit normally.
inline int RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
    return SpawnAndWait(program, arguments, nullptr, nullptr);
}

struct ProgramRun {
    int exitCode = -1;  // -1 when it could not be started or did not exit normally
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` and `environment` ("NAME=value" entries; this process's
// environment when empty). Its standard output and error go to files in `scratch`.
inline ProgramRun RunCapturingOutput(const std::string& program,
                                     const std::vector<std::string>& arguments,
                                     const TempFolder& scratch,
                                     const std::vector<std::string>& environment = {}) {
    std::vector<char*> envp;
    for (const std::string& e : environment) {
        envp.push_back(const_cast<char*>(e.c_str()));
    }
    envp.push_back(nullptr);

    const std::string outPath = scratch / "program.out";
    const std::string errPath = scratch / "program.err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    ProgramRun run;
    run.exitCode =
        SpawnAndWait(program, arguments, &actions, environment.empty() ? nullptr : envp.data());
    posix_spawn_file_actions_destroy(&actions);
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

}  // namespace tx::test

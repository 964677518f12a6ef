#include "platform/linux/posix_process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>
#include <vector>

#include "platform/linux/unique_fd.h"

extern char** environ;

namespace tx {
namespace {

constexpr const char* kExecuteName = "[ExecuteCommand]";
constexpr const char* kNoWaitName = "[ExecuteCommandNoWait]";
constexpr const char* kTerminateName = "SafeTerminateProcess";
constexpr const char* kTerminateByIdName = "[TerminateProcessById]";

// How long TerminateProcessById waits for a killed program before leaving it to a later sweep.
constexpr std::chrono::milliseconds kKilledProgramWait{1000};

std::string Number(long value) {
    return std::to_string(value);
}

std::string ProcessText(pid_t pid) {
    return "Process (ID: " + Number(pid) + ")";
}

// The attributes and file actions of posix_spawn, released when it goes.
class SpawnSettings {
  public:
    SpawnSettings() {
        posix_spawnattr_init(&attributes_);
        posix_spawn_file_actions_init(&actions_);
    }
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions_);
        posix_spawnattr_destroy(&attributes_);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;

    // A new session, an empty signal mask and default handling of every signal; standard input
    // and output on /dev/null and every other descriptor closed.
    int configure() {
        sigset_t none;
        sigemptyset(&none);
        sigset_t all;
        sigfillset(&all);
        sigdelset(&all, SIGKILL);
        sigdelset(&all, SIGSTOP);
        int error = posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        error = error ? error : posix_spawnattr_setsigmask(&attributes_, &none);
        error = error ? error : posix_spawnattr_setsigdefault(&attributes_, &all);
        error = error ? error
                      : posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null",
                                                         O_RDONLY, 0);
        error = error ? error
                      : posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null",
                                                         O_WRONLY, 0);
        error = error ? error
                      : posix_spawn_file_actions_adddup2(&actions_, STDOUT_FILENO, STDERR_FILENO);
#ifdef __GLIBC_PREREQ
#if __GLIBC_PREREQ(2, 34)
        error = error ? error : posix_spawn_file_actions_addclosefrom_np(&actions_, 3);
#endif
#endif
        return error;
    }

    const posix_spawnattr_t* attributes() const {
        return &attributes_;
    }
    const posix_spawn_file_actions_t* actions() const {
        return &actions_;
    }

  private:
    posix_spawnattr_t attributes_;
    posix_spawn_file_actions_t actions_;
};

// Starts the program; the process id, or the system error code.
Result<pid_t> Spawn(const CommandLine& command) {
    SpawnSettings settings;
    if (const int error = settings.configure(); error != 0) {
        return Result<pid_t>::fail("cannot prepare the process", error);
    }
    std::vector<std::string> words{command.program};
    words.insert(words.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, command.program.c_str(), settings.actions(),
                                  settings.attributes(), argv.data(), environ);
    if (error != 0) {
        return Result<pid_t>::fail("cannot start " + command.program, error);
    }
    return pid;
}

UniqueFd OpenPidFd(pid_t pid) {
    return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
}

// Collects the exit status of a child that has ended or is about to; its id is free afterwards.
void Reap(pid_t pid) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Waits without limit; false with `error` set when waiting is impossible. A child that someone
// else already collected has ended as well.
bool WaitWithoutLimit(pid_t pid, int& error) {
    while (::waitpid(pid, nullptr, 0) < 0) {
        if (errno == ECHILD) {
            return true;
        }
        if (errno != EINTR) {
            error = errno;
            return false;
        }
    }
    return true;
}

// Signals the whole process group of a child that has not been collected yet, so its id is
// still its own; a group that is already gone counts as done.
bool SignalGroup(pid_t pid, int signal, int& error) {
    if (::kill(-pid, signal) == 0 || errno == ESRCH) {
        return true;
    }
    error = errno;
    return false;
}

}  // namespace

// A started child that has not been collected yet, with a descriptor that becomes readable when
// it ends.
class PosixProcessRunner::Child {
  public:
    explicit Child(pid_t pid) : pid_(pid), pidfd_(OpenPidFd(pid)) {
        openError_ = pidfd_.valid() ? 0 : (errno != 0 ? errno : EBADF);
    }
    pid_t pid() const { return pid_; }
    bool watchable() const { return pidfd_.valid(); }
    int pidfd() const { return pidfd_.get(); }
    // Why the child cannot be watched.
    int openError() const { return openError_; }

  private:
    pid_t pid_;
    UniqueFd pidfd_;
    int openError_ = 0;
};

PosixProcessRunner::PosixProcessRunner(ProcessLog& log, std::chrono::milliseconds terminationGrace)
    : log_(log), terminationGrace_(terminationGrace) {}

PosixProcessRunner::~PosixProcessRunner() {
    std::lock_guard lock(mutex_);
    ReapFinishedLocked();
}

int PosixProcessRunner::ExecuteCommand(const CommandLine& command, int timeoutSeconds) {
    const Result<pid_t> started = Spawn(command);
    if (!started) {
        log_.trace(kExecuteName,
                   "CreateProcess fails (error code: " + Number(started.error().code) + ")");
        return kProcessWaitFailed;
    }
    const Child child(*started);
    log_.debugTrace(kExecuteName, "Process has started (Process ID: " + Number(child.pid()) +
                                      ", Timeout: " + Number(timeoutSeconds) + " sec)");
    int error = 0;
    if (timeoutSeconds <= 0) {
        if (!WaitWithoutLimit(child.pid(), error)) {
            log_.trace(kExecuteName, ProcessText(child.pid()) +
                                         " failed (status: " + Number(kProcessWaitFailed) +
                                         ", Error Code " + Number(error) + ")");
            return kProcessWaitFailed;
        }
        log_.debugTrace(kExecuteName, ProcessText(child.pid()) + " exit successfully (status: " +
                                          Number(kProcessEnded) + ")");
        return kProcessEnded;
    }
    if (!child.watchable()) {
        error = child.openError();
    } else if (WaitForExit(child, std::chrono::seconds(timeoutSeconds), error)) {
        Reap(child.pid());
        log_.debugTrace(kExecuteName, ProcessText(child.pid()) + " exit successfully (status: " +
                                          Number(kProcessEnded) + ")");
        return kProcessEnded;
    }
    if (error == 0) {
        log_.trace(kExecuteName, ProcessText(child.pid()) + " timed out");
        SafeTerminateProcess(&child);
        Reap(child.pid());
        return kProcessTimedOut;
    }
    // Waiting is impossible: do not leave the program running unwatched.
    log_.trace(kExecuteName, ProcessText(child.pid()) +
                                 " failed (status: " + Number(kProcessWaitFailed) +
                                 ", Error Code " + Number(error) + ")");
    SignalGroup(child.pid(), SIGKILL, error);
    Reap(child.pid());
    return kProcessWaitFailed;
}

// True when the child ended within `limit`. False with `error` 0 when it did not, or with the
// system error code when polling failed.
bool PosixProcessRunner::WaitForExit(const Child& child, std::chrono::milliseconds limit,
                                     int& error) const {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    error = 0;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const long long waitMs = std::max<long long>(0, std::min<long long>(left.count(), INT_MAX));
        pollfd watch{child.pidfd(), POLLIN, 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(waitMs));
        if (ready > 0) {
            return true;
        }
        if (ready < 0 && errno != EINTR) {
            error = errno;
            return false;
        }
        if (ready == 0 && Clock::now() >= deadline) {
            return false;
        }
    }
}

void PosixProcessRunner::SafeTerminateProcess(const Child* child) {
    if (child == nullptr || !child->watchable()) {
        log_.debugTrace(kTerminateName, "Exception caught: Invalid process handle.");
        return;
    }
    int error = 0;
    const bool ended = WaitForExit(*child, std::chrono::milliseconds(0), error);
    if (error != 0) {
        log_.debugTrace(
            kTerminateName,
            "Exception caught: Failed to get process exit code. Error: " + Number(error));
    } else if (ended) {
        log_.debugTrace(kTerminateName, "Process already exited.");
    } else {
        log_.debugTrace(kTerminateName, "Process is still running.");
        if (!SignalGroup(child->pid(), SIGTERM, error)) {
            log_.debugTrace(kTerminateName, "Exception caught: " + Number(error));
        } else {
            WaitForExit(*child, terminationGrace_, error);
        }
    }
    // Whatever is left of the program, its helpers included, goes now.
    if (!SignalGroup(child->pid(), SIGKILL, error)) {
        log_.debugTrace(kTerminateName, "Exception caught: " + Number(error));
    } else if (!ended) {
        log_.debugTrace(kTerminateName, "Process terminated successfully.");
    }
}

Result<pid_t> PosixProcessRunner::ExecuteCommandNoWait(const CommandLine& command) {
    std::lock_guard lock(mutex_);
    ReapFinishedLocked();
    log_.debugTrace(kNoWaitName, "Trying to launch process with command: " + command.text());
    const Result<pid_t> started = Spawn(command);
    if (!started) {
        const std::string message =
            "CreateProcess fails (error code: " + Number(started.error().code) + ")";
        log_.debugTrace(kNoWaitName, message);
        return Result<pid_t>::fail(message, started.error().code);
    }
    detached_.insert(*started);
    log_.trace(kNoWaitName, "Process " + command.program +
                                " has started (Process ID: " + Number(*started) + ")");
    return *started;
}

bool PosixProcessRunner::TerminateProcessById(pid_t pid) {
    std::lock_guard lock(mutex_);
    ReapFinishedLocked();
    if (pid <= 0 || !detached_.contains(pid)) {
        log_.trace(kTerminateByIdName,
                   "Failed to open process " + Number(pid) + ", Error Code " + Number(ESRCH));
        return false;
    }
    int error = 0;
    if (!SignalGroup(pid, SIGKILL, error)) {
        log_.trace(kTerminateByIdName,
                   "Failed to terminate process " + Number(pid) + ", Error Code " + Number(error));
        return false;
    }
    log_.trace(kTerminateByIdName, "Successfully terminated process " + Number(pid));
    const Child child(pid);
    if (child.watchable()) {
        WaitForExit(child, kKilledProgramWait, error);
    }
    ReapFinishedLocked();
    return true;
}

// Collects every detached child that has ended, without waiting for the others.
void PosixProcessRunner::ReapFinishedLocked() {
    for (auto it = detached_.begin(); it != detached_.end();) {
        const pid_t result = ::waitpid(*it, nullptr, WNOHANG);
        if (result == *it || (result < 0 && errno == ECHILD)) {
            it = detached_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tx

#include "platform/linux/posix_process_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <optional>
#include <string>
#include <string_view>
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
    // from `inputFd` (or /dev/null when it is -1), output on /dev/null and every other
    // descriptor closed.
    int configure(int inputFd) {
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
        if (inputFd >= 0) {
            error =
                error ? error : posix_spawn_file_actions_adddup2(&actions_, inputFd, STDIN_FILENO);
        } else {
            error = error ? error
                          : posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null",
                                                             O_RDONLY, 0);
        }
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

// Writes the whole payload into a pipe whose read end the caller still holds, so that the write
// neither blocks (the payload fits the pipe) nor fails when the reader has gone.
int WritePayload(int fd, std::string_view payload) {
    while (!payload.empty()) {
        const ssize_t written = ::write(fd, payload.data(), payload.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        payload.remove_prefix(static_cast<size_t>(written));
    }
    return 0;
}

// The pipe a standard-input payload goes through: [read end, write end].
struct InputPipe {
    UniqueFd read;
    UniqueFd write;
};

Result<InputPipe> OpenInputPipe(const CommandLine& command) {
    if (command.standardInput.size() > CommandLine::kMaxStandardInput) {
        return Result<InputPipe>::fail("standard input too large", E2BIG);
    }
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return Result<InputPipe>::fail("cannot open a pipe", errno);
    }
    return InputPipe{UniqueFd(ends[0]), UniqueFd(ends[1])};
}

// Collects the exit status of a child that has ended or is about to; its id is free afterwards.
void Reap(pid_t pid) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

// Points the standard files of a child being set up at `inputFd` (or /dev/null when it is -1)
// and /dev/null; 0 or the system error code. Async-signal-safe.
int RedirectStandardFiles(int inputFd) {
    const int input = inputFd >= 0 ? inputFd : ::open("/dev/null", O_RDONLY);
    const int output = ::open("/dev/null", O_WRONLY);
    if (input < 0 || output < 0 || ::dup2(input, STDIN_FILENO) < 0 ||
        ::dup2(output, STDOUT_FILENO) < 0 || ::dup2(STDOUT_FILENO, STDERR_FILENO) < 0) {
        return errno;
    }
    return 0;
}

// The child's side of ForkEndingWithParent: the settings of SpawnSettings made by hand, then the
// program. Only async-signal-safe calls: the parent may have threads. A failure reaches the
// parent as the error code on `report`.
[[noreturn]] void RunChild(const char* program, char* const* argv, int inputFd, pid_t parent,
                           int report) {
    struct sigaction byDefault {};
    byDefault.sa_handler = SIG_DFL;
    for (int signal = 1; signal < NSIG; ++signal) {
        if (signal != SIGKILL && signal != SIGSTOP) {
            (void)::sigaction(signal, &byDefault, nullptr);
        }
    }
    sigset_t none;
    sigemptyset(&none);
    (void)::sigprocmask(SIG_SETMASK, &none, nullptr);
    int error = 0;
    if (::setsid() < 0 || ::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0) {
        error = errno;
    } else if (::getppid() != parent) {
        ::_exit(127);  // the parent went before the signal was armed
    } else {
        error = RedirectStandardFiles(inputFd);
    }
    if (error == 0) {
        const unsigned first = 3;
        const unsigned kept = static_cast<unsigned>(report);
        if (kept > first) {
            (void)::close_range(first, kept - 1, 0);
        }
        (void)::close_range(kept + 1, ~0u, 0);
        ::execve(program, argv, environ);
        error = errno;
    }
    (void)!::write(report, &error, sizeof error);
    ::_exit(127);
}

// Starts the program as posix_spawn with SpawnSettings would, and has the system kill it when the
// thread that started it ends (PR_SET_PDEATHSIG), which posix_spawn cannot arrange.
Result<pid_t> ForkEndingWithParent(const char* program, char* const* argv, int inputFd) {
    int ends[2] = {-1, -1};
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return Result<pid_t>::fail("cannot open a pipe", errno);
    }
    UniqueFd reportRead(ends[0]);
    UniqueFd reportWrite(ends[1]);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    if (pid < 0) {
        return Result<pid_t>::fail(std::string("cannot start ") + program, errno);
    }
    if (pid == 0) {
        RunChild(program, argv, inputFd, parent, reportWrite.get());
    }
    reportWrite.reset();
    int childError = 0;
    ssize_t got = 0;
    do {
        got = ::read(reportRead.get(), &childError, sizeof childError);
    } while (got < 0 && errno == EINTR);
    if (got == sizeof childError) {
        Reap(pid);
        return Result<pid_t>::fail(std::string("cannot start ") + program, childError);
    }
    return pid;
}

// Starts the program; the process id, or the system error code.
Result<pid_t> Spawn(const CommandLine& command, bool endsWithParent) {
    std::optional<InputPipe> input;
    if (!command.standardInput.empty()) {
        Result<InputPipe> opened = OpenInputPipe(command);
        if (!opened) {
            return opened.error();
        }
        input = std::move(opened).value();
    }
    const int inputFd = input ? input->read.get() : -1;
    std::vector<std::string> words{command.program};
    words.insert(words.end(), command.arguments.begin(), command.arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (endsWithParent) {
        const Result<pid_t> started =
            ForkEndingWithParent(command.program.c_str(), argv.data(), inputFd);
        if (!started) {
            return started;
        }
        pid = *started;
    } else {
        SpawnSettings settings;
        if (const int error = settings.configure(inputFd); error != 0) {
            return Result<pid_t>::fail("cannot prepare the process", error);
        }
        const int error = posix_spawn(&pid, command.program.c_str(), settings.actions(),
                                      settings.attributes(), argv.data(), environ);
        if (error != 0) {
            return Result<pid_t>::fail("cannot start " + command.program, error);
        }
    }
    if (input) {
        // A program that does not read its input still runs; it sees what was written.
        (void)WritePayload(input->write.get(), command.standardInput);
    }
    return pid;
}

UniqueFd OpenPidFd(pid_t pid) {
    return UniqueFd(static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)));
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

PosixProcessRunner::PosixProcessRunner(ProcessLog& log, std::chrono::milliseconds terminationGrace,
                                       ChildLifetime lifetime)
    : log_(log),
      terminationGrace_(terminationGrace),
      lifetime_(lifetime),
      stopEvent_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

void PosixProcessRunner::stopWaiting() {
    stopped_ = true;
    const uint64_t one = 1;
    (void)!::write(stopEvent_.get(), &one, sizeof one);
}

PosixProcessRunner::~PosixProcessRunner() {
    std::lock_guard lock(mutex_);
    ReapFinishedLocked();
}

int PosixProcessRunner::ExecuteCommand(const CommandLine& command, int timeoutSeconds) {
    if (stopped_) {
        log_.trace(kExecuteName, "Not started, the client is stopping: " + command.program);
        return kProcessWaitFailed;
    }
    const Result<pid_t> started = Spawn(command, lifetime_ == ChildLifetime::EndsWithCaller);
    if (!started) {
        log_.trace(kExecuteName,
                   "CreateProcess fails (error code: " + Number(started.error().code) + ")");
        return kProcessWaitFailed;
    }
    const Child child(*started);
    log_.debugTrace(kExecuteName, "Process has started (Process ID: " + Number(child.pid()) +
                                      ", Timeout: " + Number(timeoutSeconds) + " sec)");
    return waitFor(child, timeoutSeconds);
}

int PosixProcessRunner::waitFor(const Child& child, int timeoutSeconds) {
    int error = 0;
    bool ended = false;
    if (child.watchable()) {
        const std::chrono::milliseconds limit = timeoutSeconds <= 0
                                                    ? std::chrono::milliseconds(-1)
                                                    : std::chrono::seconds(timeoutSeconds);
        ended = WaitForExit(child, limit, error);
    } else if (timeoutSeconds <= 0) {
        ended = WaitWithoutLimit(child.pid(), error);
    } else {
        error = child.openError();
    }
    if (ended) {
        Reap(child.pid());
        log_.debugTrace(kExecuteName, ProcessText(child.pid()) + " exit successfully (status: " +
                                          Number(kProcessEnded) + ")");
        return kProcessEnded;
    }
    if (error == 0) {
        log_.trace(kExecuteName, ProcessText(child.pid()) + (stopped_ ? " stopped" : " timed out"));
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

bool PosixProcessRunner::WaitForExit(const Child& child, std::chrono::milliseconds limit,
                                     int& error) const {
    using Clock = std::chrono::steady_clock;
    const bool endless = limit.count() < 0;
    const Clock::time_point deadline =
        Clock::now() + (endless ? std::chrono::milliseconds(0) : limit);
    error = 0;
    for (;;) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        const long long waitMs =
            endless ? -1 : std::max<long long>(0, std::min<long long>(left.count(), INT_MAX));
        pollfd watch[2] = {{child.pidfd(), POLLIN, 0}, {stopEvent_.get(), POLLIN, 0}};
        const int ready = ::poll(watch, stopEvent_.valid() ? 2 : 1, static_cast<int>(waitMs));
        if (ready > 0 && watch[0].revents != 0) {
            return true;
        }
        if (ready > 0) {
            return false;  // asked to stop
        }
        if (ready < 0 && errno != EINTR) {
            error = errno;
            return false;
        }
        if (ready == 0 && !endless && Clock::now() >= deadline) {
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
    const Result<pid_t> started = Spawn(command, false);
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

#pragma once

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <functional>
#include <thread>
#include <utility>

namespace tx {

// SIGINT and SIGTERM are taken by one thread of their own: the first runs `stop` (on that
// thread: it must only hand the request to the program's loop), a second ends the process at
// once. The signals must be blocked in every thread (Block() before any thread starts).
class StopSignalWatch {
  public:
    explicit StopSignalWatch(std::function<void()> stop) {
        thread_ = std::thread([stop = std::move(stop)] {
            sigset_t set = Handled();
            int signal = 0;
            if (sigwait(&set, &signal) != 0 || signal == SIGUSR1) {
                return;
            }
            stop();
            if (sigwait(&set, &signal) == 0 && signal != SIGUSR1) {
                _exit(128 + signal);
            }
        });
    }
    ~StopSignalWatch() {
        pthread_kill(thread_.native_handle(), SIGUSR1);
        thread_.join();
    }
    StopSignalWatch(const StopSignalWatch&) = delete;
    StopSignalWatch& operator=(const StopSignalWatch&) = delete;

    // Blocks the signals the watch takes (SIGUSR1 ends the watch) in the calling thread and
    // every thread it starts later.
    static void Block() {
        const sigset_t set = Handled();
        pthread_sigmask(SIG_BLOCK, &set, nullptr);
    }

  private:
    static sigset_t Handled() {
        sigset_t set;
        sigemptyset(&set);
        sigaddset(&set, SIGINT);
        sigaddset(&set, SIGTERM);
        sigaddset(&set, SIGUSR1);
        return set;
    }

    std::thread thread_;
};

}  // namespace tx

#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include "engine/event_loop.h"

namespace tx {

// The event loop of the client without windows: timers on the steady clock, posted calls in
// order, all run on the thread that calls run().
class RealtimeEventLoop final : public EventLoop {
  public:
    using Clock = std::chrono::steady_clock;

    void post(std::function<void()> task) override;
    void startTimer(TimerId id, std::chrono::milliseconds interval, bool repeat,
                    std::function<void()> onTimer) override;
    void stopTimer(TimerId id) override;
    bool isActive(TimerId id) const override;
    void quit() override;

    // Runs posted calls and due timers until quit() is called. A quit ends one run: the client
    // runs the loop for its login and again for its session.
    void run();

  private:
    struct Timer {
        Clock::time_point due;
        std::chrono::milliseconds interval{0};
        bool repeat = false;
        std::function<void()> onTimer;
        // Tells a re-armed timer from the arming that was due.
        uint64_t arming = 0;
    };

    // The next thing to run (the caller holds the lock); empty when nothing is due.
    std::function<void()> takeNext();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> posted_;
    std::map<TimerId, Timer> timers_;
    uint64_t armings_ = 0;
    // Counts the changes of the timers, so that a waiting run() sees a new earlier timer.
    uint64_t changes_ = 0;
    bool quit_ = false;
};

}  // namespace tx

#pragma once

#include <chrono>
#include <functional>

namespace tx {

// A timer of the session, known by its number as the session's timers are.
using TimerId = int;

// Where the session's logic runs: posted calls and timers, one at a time, on one thread. The GUI
// client runs it on Qt, the headless client on a real-time loop, the tests on virtual time.
class EventLoop {
  public:
    virtual ~EventLoop() = default;
    // Runs `task` on the loop after what is already due. Any thread may post.
    virtual void post(std::function<void()> task) = 0;
    // Arms timer `id`: `onTimer` runs after `interval`, and again every `interval` when
    // `repeat`. Arming an armed timer replaces it and starts its interval again.
    virtual void startTimer(TimerId id, std::chrono::milliseconds interval, bool repeat,
                            std::function<void()> onTimer) = 0;
    // Disarms the timer; a timer that is not armed is left as it is.
    virtual void stopTimer(TimerId id) = 0;
    virtual bool isActive(TimerId id) const = 0;
    // Ends the loop: nothing runs after the call that is running.
    virtual void quit() = 0;
};

}  // namespace tx

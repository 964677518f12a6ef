#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tx {

// A pause that another thread can cut short, for worker threads that sleep between rounds.
class StoppableSleep {
  public:
    virtual ~StoppableSleep() = default;
    // Sleeps for `duration`; false when a stop was asked for, before or during the sleep.
    virtual bool sleepFor(std::chrono::milliseconds duration) = 0;
    // Ends the current sleep and makes every later one return false at once.
    virtual void stop() = 0;
};

// Sleeps on a condition variable against the steady clock.
class ConditionSleep final : public StoppableSleep {
  public:
    bool sleepFor(std::chrono::milliseconds duration) override;
    void stop() override;

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
};

}  // namespace tx

#pragma once

// A stoppable sleep that waits a few milliseconds whatever it is asked for, so that a worker's
// loop of long sleeps turns round quickly in a test.

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "protocol/stoppable_sleep.h"

namespace tx::test {

class QuickSleep final : public StoppableSleep {
  public:
    bool sleepFor(std::chrono::milliseconds) override {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(2), [this] { return stopped_; });
        return !stopped_;
    }
    void stop() override {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
    }

  private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
};

}  // namespace tx::test

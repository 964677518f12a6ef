#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "foundation/server_time_source.h"

namespace tx::test {

// The service's clock as the client estimates it, standing at `now` until a test moves it. Keeps
// every reading it is given; with `followReadings` a reading also moves it to the time read, as
// the client's own clock does. Safe to read and set from any thread.
class FakeServerTime final : public ServerClockControl {
  public:
    FakeServerTime() = default;
    explicit FakeServerTime(int64_t seconds) : now(seconds) {}

    int64_t serverNow() const override { return now.load(); }
    void NS_SetServerReferenceTime(int64_t serverSeconds) override {
        std::lock_guard lock(mutex_);
        readings_.push_back(serverSeconds);
        if (followReadings) {
            now = serverSeconds;
        }
    }

    // Every reading taken so far, oldest first.
    std::vector<int64_t> readings() const {
        std::lock_guard lock(mutex_);
        return readings_;
    }
    void clearReadings() {
        std::lock_guard lock(mutex_);
        readings_.clear();
    }

    std::atomic<int64_t> now{0};
    std::atomic<bool> followReadings{false};

  private:
    mutable std::mutex mutex_;
    std::vector<int64_t> readings_;
};

}  // namespace tx::test

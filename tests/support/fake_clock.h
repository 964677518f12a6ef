#pragma once

#include <atomic>
#include <cstdint>

#include "platform/clock.h"

namespace tx::test {

// The machine's clocks, standing still until a test moves them; safe to read from any thread.
class FakeClock final : public Clock {
  public:
    FakeClock() = default;
    FakeClock(int64_t wallSeconds, int64_t bootSeconds) : wall(wallSeconds), boot(bootSeconds) {}

    int64_t wallSeconds() const override { return wall.load(); }
    int64_t bootSeconds() const override { return boot.load(); }

    std::atomic<int64_t> wall{0};
    std::atomic<int64_t> boot{0};
};

}  // namespace tx::test

#pragma once

#include <cstdint>

namespace tx {

// The machine's clocks, injected wherever tests need to control time.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00 UTC on the machine's wall clock.
    virtual int64_t wallSeconds() const = 0;
    // Whole seconds of a monotonic clock that keeps counting while the machine sleeps.
    virtual int64_t bootSeconds() const = 0;
};

// The real clocks of this machine.
class SystemClock final : public Clock {
  public:
    int64_t wallSeconds() const override;
    int64_t bootSeconds() const override;
};

}  // namespace tx

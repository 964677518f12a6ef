#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace tx::dev {

// Seconds since 1970 by the service's clock; tests give a fixed one.
using ServiceClock = std::function<std::int64_t()>;

// The system clock moved by `offsetSeconds`.
inline ServiceClock SystemServiceClock(std::int64_t offsetSeconds) {
    return [offsetSeconds] {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::seconds>(now).count() + offsetSeconds;
    };
}

}  // namespace tx::dev

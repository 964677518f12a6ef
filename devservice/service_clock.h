#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "foundation/decimal_number.h"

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

// True when `sent`, decimal seconds since 1970, is at most `tolerance` seconds away from `now`;
// with a negative tolerance any number will do.
inline bool TimeWithinTolerance(std::string_view sent, std::int64_t now, std::int64_t tolerance) {
    const std::optional<std::int64_t> time = DecimalNumber<std::int64_t>(sent);
    if (!time) {
        return false;
    }
    if (tolerance < 0) {
        return true;
    }
    // The distance as an unsigned number: no difference of two 64-bit times overflows it.
    const std::uint64_t distance =
        *time > now ? static_cast<std::uint64_t>(*time) - static_cast<std::uint64_t>(now)
                    : static_cast<std::uint64_t>(now) - static_cast<std::uint64_t>(*time);
    return distance <= static_cast<std::uint64_t>(tolerance);
}

}  // namespace tx::dev

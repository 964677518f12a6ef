#include "foundation/local_time.h"

#include <cstdio>
#include <limits>

namespace tx {

std::tm LocalTime(int64_t seconds) {
    std::tm result{};
    if constexpr (sizeof(time_t) < sizeof(int64_t)) {
        if (seconds < std::numeric_limits<time_t>::min() ||
            seconds > std::numeric_limits<time_t>::max()) {
            return result;
        }
    }
    const auto value = static_cast<time_t>(seconds);
    if (localtime_r(&value, &result) == nullptr) {
        return std::tm{};
    }
    return result;
}

std::string ClockText(int64_t seconds) {
    return ClockText(LocalTime(seconds));
}

std::string HourMinuteText(int64_t seconds) {
    return ClockText(seconds).substr(0, 5);
}

std::string ClockText(const std::tm& time) {
    char text[48];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", time.tm_hour, time.tm_min, time.tm_sec);
    return text;
}

}  // namespace tx

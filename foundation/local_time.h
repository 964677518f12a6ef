#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace tx {

// `seconds` since 1970-01-01 00:00 UTC broken down in the machine's time zone; all fields zero
// when the value is out of the range the system can break down.
std::tm LocalTime(int64_t seconds);

// The time of day of `seconds` in the machine's time zone, as "HH:MM:SS" (24-hour).
std::string ClockText(int64_t seconds);

// The hour and minute of `seconds` in the machine's time zone, as "HH:MM" (24-hour).
std::string HourMinuteText(int64_t seconds);

// The time of day of a broken-down time, as "HH:MM:SS" (24-hour).
std::string ClockText(const std::tm& time);

}  // namespace tx

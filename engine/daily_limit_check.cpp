#include "engine/daily_limit_check.h"

#include <utility>

#include "engine/time_slot.h"

namespace tx {
namespace {

constexpr const char* kFunction = "DailyLimitCheck";
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kLastSlotStart = kSecondsPerDay - kSlotSeconds;

// Only asked for a time that has a date (TodayDate), so the move cannot overflow.
bool InLastSlotOfDay(int64_t now, int timezoneHours) {
    int64_t secondOfDay = ZoneSeconds(now, timezoneHours).value_or(0) % kSecondsPerDay;
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
    }
    return secondOfDay >= kLastSlotStart;
}

}  // namespace

DailyLimitCheck::DailyLimitCheck(ActiveSlotCount countActiveSlots, Logger& log)
    : countActiveSlots_(std::move(countActiveSlots)), log_(log) {}

void DailyLimitCheck::startDay(const SessionOptions& options) {
    todayDate_ = options.todayDate;
    todayBase_ = options.todayLoggedMinutes;
}

void DailyLimitCheck::switchDayIfNeeded(int64_t now, int timezoneHours) {
    std::string date = TodayDate(now, timezoneHours);
    if (date == todayDate_) {
        return;
    }
    const std::string previous = std::exchange(todayDate_, std::move(date));
    todayBase_ = 0;
    log_.debugTrace(kFunction, "Switch to New Date (currentTime=" + std::to_string(now) +
                                   ", previousDate=" + previous + ", currentDate=" + todayDate_ +
                                   ", dailyLimitTimezone=" + std::to_string(timezoneHours) +
                                   ", todayLoggedMinutesBase=" + std::to_string(todayBase_) + ")");
}

std::optional<DailyLimitException> DailyLimitCheck::check(int64_t now,
                                                          const SessionOptions& options) {
    const int limit = options.dailyLimitMinutes;
    if (limit <= 0) {
        return std::nullopt;
    }
    const int zone = options.dailyLimitTimezone;
    switchDayIfNeeded(now, zone);
    if (todayDate_.empty()) {
        // A server time or zone far outside the calendar: no date to count slots on.
        log_.debugTrace(kFunction,
                        "Daily limit not checked: no date for currentTime=" + std::to_string(now) +
                            ", dailyLimitTimezone=" + std::to_string(zone));
        return std::nullopt;
    }
    const int loggedToday = countActiveSlots_(todayDate_, zone) * 10;
    const std::string values = "(currentDate=" + todayDate_ +
                               ", todayLoggedMinutesBase=" + std::to_string(todayBase_) +
                               ", minutesLoggedToday=" + std::to_string(loggedToday) +
                               ", dailyLimitMinutes=" + std::to_string(limit) +
                               ", dailyLimitTimezone=" + std::to_string(zone) + ")";
    // In 64 bits: the base is the reply's number, which may lie just below the top of its range.
    if (int64_t{todayBase_} + loggedToday < limit) {
        log_.debugTrace(kFunction, "Daily Limit has not been reached " + values);
        return std::nullopt;
    }
    if (InLastSlotOfDay(now, zone)) {
        log_.debugTrace(kFunction, "Daily limit has been reached " + values +
                                       ". However it is the last time slot of the date");
        return std::nullopt;
    }
    log_.debugTrace(kFunction, "Daily Limit has been reached " + values);
    return DailyLimitException{
        DailyLimitException::kCode,
        "Your daily limit of " + std::to_string(limit) + " minutes has been reached.", false};
}

}  // namespace tx

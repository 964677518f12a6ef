#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "foundation/logger.h"
#include "protocol/session_options.h"

namespace tx {

// The application exception the daily limit raises; the caller turns it on and the next
// interval end suspends the client and opens the project dialog with the message.
struct DailyLimitException {
    static constexpr int kCode = 100078;
    int code = kCode;
    std::string message;  // "Your daily limit of N minutes has been reached."
    bool clearTaskList = false;
};

// The daily limit: the minutes the service counted at login (the base) plus the minutes of this
// run's active slots of today must stay below `daily_limit_minutes`. Today is the date in the
// limit's time zone; at its change the base becomes 0.
class DailyLimitCheck {
  public:
    // The active slots of `date` (in the zone `timezoneHours` from UTC) over all projects.
    using ActiveSlotCount = std::function<int(const std::string& date, int timezoneHours)>;

    DailyLimitCheck(ActiveSlotCount countActiveSlots, Logger& log);

    // A login put today's date and base in force.
    void startDay(const SessionOptions& options);

    // The check at an activity interval end; `options` carries the limit and its time zone, and
    // a limit of 0 or less is none. The exception when the limit is reached outside the day's
    // last slot.
    std::optional<DailyLimitException> check(int64_t now, const SessionOptions& options);

    const std::string& todayDate() const { return todayDate_; }
    int todayBase() const { return todayBase_; }

  private:
    void switchDayIfNeeded(int64_t now, int timezoneHours);

    ActiveSlotCount countActiveSlots_;
    Logger& log_;
    std::string todayDate_;
    int todayBase_ = 0;
};

}  // namespace tx

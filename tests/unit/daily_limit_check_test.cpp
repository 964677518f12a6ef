#include "engine/daily_limit_check.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/recording_logger.h"
#include "tests/support/time_zone.h"

namespace tx::test {
namespace {

// A time of day in the daily limit's zone, five hours behind UTC (`day` in December 2026).
int64_t ZoneTime(int day, int hour, int minute, int second = 0) {
    return UtcSeconds(2026, 12, day, hour, minute, second) + 5 * 3600;
}

SessionOptions Login(int64_t now, int limit, int base) {
    SessionOptions options;
    options.dailyLimitMinutes = limit;
    options.dailyLimitTimezone = -5;
    options.todayLoggedMinutes = base;
    options.todayDate = TodayDate(now, options.dailyLimitTimezone);
    return options;
}

// The daily limit over a slot count per date, logged in on 15 December at 08:00 in the zone.
class DailyLimitCheckTest : public ::testing::Test {
  protected:
    DailyLimitCheckTest() { check_.startDay(options_); }

    std::map<std::string, int> activeSlots_;
    std::vector<std::string> asked_;
    RecordingLogger log_;
    SessionOptions options_ = Login(ZoneTime(15, 8, 0), 480, 420);
    DailyLimitCheck check_{[this](const std::string& date, int zone) {
                               asked_.push_back(date + "@" + std::to_string(zone));
                               return activeSlots_[date];
                           },
                           log_};
};

TEST_F(DailyLimitCheckTest, SixActiveSlotsOnTopOfTheBaseReachTheLimit) {
    activeSlots_["2026-12-15"] = 5;
    EXPECT_FALSE(check_.check(ZoneTime(15, 9, 0), options_));
    activeSlots_["2026-12-15"] = 6;
    const std::optional<DailyLimitException> reached = check_.check(ZoneTime(15, 9, 1), options_);
    ASSERT_TRUE(reached);
    EXPECT_EQ(reached->code, 100078);
    EXPECT_EQ(reached->message, "Your daily limit of 480 minutes has been reached.");
    EXPECT_FALSE(reached->clearTaskList);
    EXPECT_EQ(asked_, (std::vector<std::string>{"2026-12-15@-5", "2026-12-15@-5"}));
    EXPECT_EQ(log_.lines(),
              (std::vector<std::string>{
                  "debug|DailyLimitCheck|Daily Limit has not been reached (currentDate=2026-12-15, "
                  "todayLoggedMinutesBase=420, minutesLoggedToday=50, dailyLimitMinutes=480, "
                  "dailyLimitTimezone=-5)",
                  "debug|DailyLimitCheck|Daily Limit has been reached (currentDate=2026-12-15, "
                  "todayLoggedMinutesBase=420, minutesLoggedToday=60, dailyLimitMinutes=480, "
                  "dailyLimitTimezone=-5)"}));
}

TEST_F(DailyLimitCheckTest, TheLastSlotOfTheDayIsLeftAlone) {
    activeSlots_["2026-12-15"] = 6;
    struct Case {
        int64_t now;
        bool raised;
    };
    const Case cases[] = {
        {ZoneTime(15, 23, 49, 59), true},
        {ZoneTime(15, 23, 50, 0), false},
        {ZoneTime(15, 23, 59, 59), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(check_.check(c.now, options_).has_value(), c.raised) << c.now;
    }
    EXPECT_EQ(log_.lines().back(),
              "debug|DailyLimitCheck|Daily limit has been reached (currentDate=2026-12-15, "
              "todayLoggedMinutesBase=420, minutesLoggedToday=60, dailyLimitMinutes=480, "
              "dailyLimitTimezone=-5). However it is the last time slot of the date");
}

TEST_F(DailyLimitCheckTest, ANewDayInTheZoneStartsWithoutTheBase) {
    activeSlots_["2026-12-15"] = 6;
    activeSlots_["2026-12-16"] = 1;
    const int64_t midnight = ZoneTime(16, 0, 0);
    EXPECT_TRUE(check_.check(ZoneTime(15, 23, 40), options_).has_value());
    EXPECT_FALSE(check_.check(midnight, options_).has_value());
    EXPECT_EQ(check_.todayDate(), "2026-12-16");
    EXPECT_EQ(check_.todayBase(), 0);
    EXPECT_EQ(asked_.back(), "2026-12-16@-5");
    EXPECT_TRUE(log_.contains(
        "debug|DailyLimitCheck|Switch to New Date (currentTime=" + std::to_string(midnight) +
        ", previousDate=2026-12-15, currentDate=2026-12-16, "
        "dailyLimitTimezone=-5, todayLoggedMinutesBase=0)"));
    EXPECT_TRUE(
        log_.contains("(currentDate=2026-12-16, todayLoggedMinutesBase=0, "
                      "minutesLoggedToday=10,"));

    // A fresh login puts the service's base in force again.
    check_.startDay(Login(midnight + 60, 480, 470));
    EXPECT_TRUE(check_.check(midnight + 120, options_).has_value());
}

// A server clock pushed to the end of the 64-bit range by a reply's huge server time: no date,
// nothing counted, no overflow (found by fuzzing).
TEST_F(DailyLimitCheckTest, ATimeWithoutADateIsNotChecked) {
    activeSlots_[""] = 200;
    for (const int64_t now : {INT64_MAX, INT64_MIN, int64_t{67767976234396800}}) {
        EXPECT_FALSE(check_.check(now, options_).has_value()) << now;
        EXPECT_EQ(log_.lines().back(),
                  "debug|DailyLimitCheck|Daily limit not checked: no date for "
                  "currentTime=" +
                      std::to_string(now) + ", dailyLimitTimezone=-5");
    }
    EXPECT_TRUE(asked_.empty());
}

TEST_F(DailyLimitCheckTest, ALimitOfZeroOrLessIsNone) {
    activeSlots_["2026-12-15"] = 200;
    for (const int limit : {0, -1}) {
        options_.dailyLimitMinutes = limit;
        EXPECT_FALSE(check_.check(ZoneTime(20, 9, 0), options_));
    }
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(log_.lines().empty());
    EXPECT_EQ(check_.todayDate(), "2026-12-15");
}

}  // namespace
}  // namespace tx::test

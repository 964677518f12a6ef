#include "foundation/log_line_format.h"

#include <gtest/gtest.h>

#include "foundation/local_time.h"
#include "tests/support/time_zone.h"

namespace tx {
namespace {

std::tm At(int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = 2026 - 1900;
    time.tm_mon = 8;
    time.tm_mday = 20;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

TEST(LogLineFormat, TimeUsesTwelveHourClock) {
    struct Case {
        std::tm time;
        const char* text;
    };
    const Case cases[] = {
        {At(15, 4, 5), "09/20/2026 03:04:05PM"},  {At(0, 0, 0), "09/20/2026 12:00:00AM"},
        {At(0, 30, 59), "09/20/2026 12:30:59AM"}, {At(11, 59, 59), "09/20/2026 11:59:59AM"},
        {At(12, 0, 0), "09/20/2026 12:00:00PM"},  {At(23, 59, 59), "09/20/2026 11:59:59PM"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LogTimeText(c.time), c.text);
    }
}

TEST(LogLineFormat, MainLogLine) {
    EXPECT_EQ(MainLogLine(At(15, 4, 5), "4242", "alice", "ReadServerInfo", "Server is up"),
              "[09/20/2026 03:04:05PM][4242][alice][ReadServerInfo]Server is up");
    EXPECT_EQ(MainLogLine(At(9, 0, 0), "7", "", "[CTray]", ""),
              "[09/20/2026 09:00:00AM][7][][[CTray]]");
}

TEST(LogLineFormat, TraceLineCarriesServerTimeAsTextAndWholeNumber) {
    const ServerTimeStamp server{"12:56:32", int64_t{1} << 33};
    EXPECT_EQ(TraceLine(At(15, 4, 5), "4242", server, "OnTimer(ID_TIMER_POST_SCREENSHOT)", "sent"),
              "[09/20/2026 03:04:05PM] [4242] [12:56:32 : 8589934592] "
              "[OnTimer(ID_TIMER_POST_SCREENSHOT)]sent");
}

TEST(LocalTimeClockText, FollowsTheMachineTimeZone) {
    struct Case {
        const char* zone;
        int64_t seconds;
        const char* text;
    };
    const Case cases[] = {
        {"UTC", 0, "00:00:00"},
        {"UTC", 86399, "23:59:59"},
        {"UTC", int64_t{1} << 33, "12:56:32"},
        {"UTC-2", 0, "02:00:00"},  // POSIX zone two hours east of UTC
    };
    for (const Case& c : cases) {
        test::ScopedTimeZone zone(c.zone);
        EXPECT_EQ(ClockText(c.seconds), c.text) << c.zone << " " << c.seconds;
    }
}

}  // namespace
}  // namespace tx

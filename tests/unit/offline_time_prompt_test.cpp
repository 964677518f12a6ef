#include "engine/offline_time_prompt.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "tests/support/recording_logger.h"
#include "tests/support/time_zone.h"

namespace tx::test {
namespace {

constexpr const char* kBase = "https://tx.example/app/client.cgi?action=add_offline_time&userid=";
constexpr const char* kSecret = "0123456789abcdef0123456789abcdef01234567";

// Times of one afternoon in the machine's zone, five hours behind UTC.
int64_t At(int hour, int minute, int second = 0) {
    return UtcSeconds(2026, 12, 15, hour + 5, minute, second);
}

class OfflineTimePromptTest : public ::testing::Test {
  protected:
    std::optional<OfflineTimePrompt> check(int64_t now, int64_t last) {
        return CheckOfflineTime(now, last, page_, makeToken_, log_);
    }

    ScopedTimeZone zone_{"EST5"};
    OfflineTimePage page_{kBase, "12", "34", "7"};
    int tokensMade_ = 0;
    WebPageTokenMaker makeToken_ = [this]() -> Result<WebPageToken> {
        ++tokensMade_;
        return WebPageToken{"1797368400", kSecret};
    };
    RecordingLogger log_;
};

TEST_F(OfflineTimePromptTest, OffersTheWholeSlotsOfAPause) {
    const std::optional<OfflineTimePrompt> prompt = check(At(15, 35, 10), At(15, 3, 20));
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->start, At(15, 10));
    EXPECT_EQ(prompt->end, At(15, 30));
    EXPECT_EQ(prompt->text,
              "It looks that you have been away from your computer from 15:10 to 15:30 (20 "
              "minutes). \nDo you want to add the time period as your offline time?");
    const std::string period = "&from_timestamp=" + std::to_string(At(15, 10)) +
                               "&to_timestamp=" + std::to_string(At(15, 30));
    EXPECT_EQ(prompt->address, std::string(kBase) + "12&projectid=34&activity_id=7" + period +
                                   "&timestamp=1797368400&token=" + kSecret);
    EXPECT_EQ(log_.lines().at(1),
              "debug|OnTimer(ID_TIMER_ACTIVITYHISTORY)|About to prompt the "
              "user to add offline time");
    EXPECT_EQ(log_.lines().at(2), std::string("debug|OnTimer(ID_TIMER_ACTIVITYHISTORY)|"
                                              "[OfflineTimeURL] ") +
                                      kBase + "12&projectid=34&activity_id=7" + period +
                                      "&timestamp=1797368400&token=");
    EXPECT_FALSE(log_.contains(kSecret));
}

TEST_F(OfflineTimePromptTest, TracesTheCalculation) {
    const int64_t now = At(15, 25, 0);
    const int64_t last = At(15, 3, 0);
    EXPECT_FALSE(check(now, last));
    EXPECT_EQ(log_.lines(),
              std::vector<std::string>{
                  "debug|OnTimer(ID_TIMER_ACTIVITYHISTORY)|[IDLE_TIME_CALCULATION] currTime=" +
                  std::to_string(now) + " lastActiveTime=" + std::to_string(last) +
                  " idleTime=1320 [converted to] IdleStart=" + std::to_string(At(15, 10)) +
                  " IdleEnd=" + std::to_string(At(15, 20)) + " IdleLength=600"});
    EXPECT_EQ(tokensMade_, 0);
}

TEST_F(OfflineTimePromptTest, OnlyMoreThanOneWholeSlotGivesAPrompt) {
    struct Case {
        int64_t last;
        int64_t now;
        int minutes;  // 0: no prompt
    };
    const Case cases[] = {
        {At(15, 3), At(15, 25), 0},  // one whole slot
        {At(15, 0), At(15, 20), 0},  // a slot start rounds up to the next one
        {At(15, 0), At(15, 30), 20},
        {At(15, 9, 59), At(15, 30), 20},
        {At(15, 9, 59), At(15, 29, 59), 0},
        {At(15, 3), At(15, 8), 0},  // inside one slot: the end lies before the start
        {At(12, 41), At(13, 31), 40},
    };
    for (const Case& c : cases) {
        const std::optional<OfflineTimePrompt> prompt = check(c.now, c.last);
        SCOPED_TRACE(std::to_string(c.last) + " to " + std::to_string(c.now));
        ASSERT_EQ(prompt.has_value(), c.minutes > 0);
        if (prompt) {
            EXPECT_EQ((prompt->end - prompt->start) / 60, c.minutes);
        }
    }
}

// The server time comes from the service's replies and can lie anywhere in the range.
TEST_F(OfflineTimePromptTest, TimesAtTheEndsOfTheRangeStayInIt) {
    constexpr int64_t kTop = std::numeric_limits<int64_t>::max();
    constexpr int64_t kBottom = std::numeric_limits<int64_t>::min();
    EXPECT_FALSE(check(kTop, kTop - 10));
    EXPECT_FALSE(check(kTop, kTop - 700));
    const std::optional<OfflineTimePrompt> prompt = check(kTop, kBottom + 5);
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->start, kBottom + 5 - (kBottom + 5) % 600 + 600);
    EXPECT_EQ(prompt->end, kTop - kTop % 600);
}

TEST_F(OfflineTimePromptTest, NoTokenNoPrompt) {
    makeToken_ = [] { return Result<WebPageToken>::fail("the login name cannot be narrowed"); };
    EXPECT_FALSE(check(At(15, 35), At(15, 3)));
    EXPECT_FALSE(log_.contains("action=add_offline_time"));
    EXPECT_TRUE(log_.contains("the login name cannot be narrowed"));
}

}  // namespace
}  // namespace tx::test

#include <gtest/gtest.h>

#include <string>

#include "protocol/session_statistics_request.h"
#include "tests/support/session_test.h"

namespace tx::test {
namespace {

class StatisticsTest : public LoggedInSessionTest {
  protected:
    Result<SessionStatistics> getStats() {
        return GetStats(sessionServices(), {kDispatcher, true, HttpVariation::WinInet});
    }
};

TEST_F(StatisticsTest, SendsSignedBodyByWinHttpAndReadsTheSevenFigures) {
    winHttp_.script = {
        Reply("statuscode=1&timezone_offset=-5&total_active_minutes=100&total_inactive_minutes=20"
              "&session_active_minutes=30&session_inactive_minutes=4&num_projects=3"
              "&num_sessions=7")};
    const Result<SessionStatistics> stats = getStats();
    ASSERT_TRUE(stats.isOk()) << stats.message();
    ASSERT_EQ(winHttp_.posts.size(), 1u);
    EXPECT_TRUE(winInet_.posts.empty());
    EXPECT_EQ(winHttp_.posts[0].body,
              "action=getstats&userid=12&mytime=1700000000&session=SeSrsZ&auth=" +
                  Auth("userid=12&mytime=1700000000"));
    EXPECT_EQ(stats->timezoneOffset, "-5");
    EXPECT_EQ(stats->totalActiveMinutes, "100");
    EXPECT_EQ(stats->totalInactiveMinutes, "20");
    EXPECT_EQ(stats->sessionActiveMinutes, "30");
    EXPECT_EQ(stats->sessionInactiveMinutes, "4");
    EXPECT_EQ(stats->numProjects, "3");
    EXPECT_EQ(stats->numSessions, "7");
}

TEST_F(StatisticsTest, FailuresAreLoggedToTheMainLog) {
    winHttp_.script = {NoReply(0, 12002), Reply("statuscode=3&num_projects=9")};
    EXPECT_FALSE(getStats().isOk());
    EXPECT_EQ(log_.lines().back(), "main|[GetStats]|Get stats unsuccessfully (http_status=0)");
    EXPECT_FALSE(getStats().isOk());
    EXPECT_EQ(log_.lines().back(), "main|[GetStats]|Get stats unsuccessfully (status=3)");
}

}  // namespace
}  // namespace tx::test

#include <gtest/gtest.h>

#include <string>

#include "protocol/logout_request.h"
#include "tests/support/session_test.h"

namespace tx::test {
namespace {

class LogoutTest : public LoggedInSessionTest {
  protected:
    bool logout(const LogoutHistories& histories) {
        // Whatever the variation, the logout goes by WinHTTP.
        return gDoLogout(sessionServices(), {kDispatcher, true, HttpVariation::WinInet}, histories);
    }
};

TEST_F(LogoutTest, BodyCarriesSessionTagAndBothHistoriesAsTheyAre) {
    winHttp_.script = {Reply("statuscode=1")};
    const LogoutHistories histories{
        "<activityhistory/>", "<useroperationhistory><op a=\"x&amp;y\"/></useroperationhistory>"};
    EXPECT_TRUE(logout(histories));
    ASSERT_EQ(winHttp_.posts.size(), 1u);
    EXPECT_TRUE(winInet_.posts.empty());
    EXPECT_TRUE(winHttp_.posts[0].options.validateCertificate);
    EXPECT_EQ(winHttp_.posts[0].body,
              "action=logout&use_server_time=1&userid=12&mytime=1700000000&auth=" +
                  Auth("userid=12&mytime=1700000000") +
                  "&session=SeSrsZ&activityhistory_xml=<activityhistory/>"
                  "&useroperationhistory_xml=<useroperationhistory><op a=\"x&amp;y\"/>"
                  "</useroperationhistory>");
    EXPECT_TRUE(log_.contains("main|[gDoLogout]|Log out from server successfully"));
}

TEST_F(LogoutTest, SucceedsExactlyForStatusOne) {
    struct Case {
        HttpResult answer;
        bool result;
        const char* line;
    };
    const Case cases[] = {
        {Reply("statuscode=1"), true, "main|[gDoLogout]|Log out from server successfully"},
        {Reply("statuscode=2"), false,
         "main|[gDoLogout]|Cannot log out from the server successfully."},
        {Reply("nothing"), false, "main|[gDoLogout]|Cannot log out from the server successfully."},
        {NoReply(0, 12029), false, "main|[gDoLogout]|Cannot log out from the server (HTTP error)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        winHttp_.script = {c.answer};
        EXPECT_EQ(logout({"<activityhistory/>", "<useroperationhistory/>"}), c.result);
        EXPECT_EQ(log_.lines().back(), c.line);
    }
}

}  // namespace
}  // namespace tx::test

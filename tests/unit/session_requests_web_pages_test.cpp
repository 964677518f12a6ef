#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/server_info.h"
#include "protocol/web_page_links.h"
#include "protocol/web_page_opener.h"
#include "protocol/web_page_token.h"
#include "tests/support/session_test.h"

namespace tx::test {
namespace {

constexpr const char* kMarker = "[signin]";

class RecordingUrlOpener final : public UrlOpener {
  public:
    bool openUrl(const std::string& address) override {
        opened.push_back(address);
        return result;
    }
    std::vector<std::string> opened;
    bool result = true;
};

class WebPageTest : public LoggedInSessionTest {
  protected:
    WebPageTest() {
        localClock_.wall = 1700001234;
        localClock_.boot = 50;
    }

    static std::string ExpectedToken(const std::string& loginName) {
        return Auth(std::string(kMarker) + loginName + "+1700001234" + kMarker);
    }
    WebPageOpener opener(const std::string& dispatcher) {
        return WebPageOpener(MakeWebPageAddresses(dispatcher), session_, localClock_, *codec_,
                             kMarker, browser_, log_);
    }

    RecordingUrlOpener browser_;
};

TEST_F(WebPageTest, TokenIsTheHmacOfMarkerNameAndLocalTime) {
    const Result<WebPageToken> token =
        MakeWebPageToken(1700001234, kMarker, "bob", kSigningKey, *codec_);
    ASSERT_TRUE(token.isOk()) << token.message();
    EXPECT_EQ(token->timestamp, "1700001234");
    EXPECT_EQ(token->token, ExpectedToken("bob"));
}

TEST_F(WebPageTest, EveryPageHasItsFormatOnThePrimaryDispatchersScheme) {
    const std::string base = "https://tx.example:8443/app/client.cgi?action=";
    const std::string tail = "&timestamp=1700001234&token=" + ExpectedToken("bob");
    const WebPageParameters parameters{"34", "jira", "github"};
    struct Case {
        WebPage page;
        std::string address;
    };
    const Case cases[] = {
        {WebPage::LoggedTime, base + "view_activities&userid=12&projectid=34" + tail},
        {WebPage::PrivacySettings, base + "view_preferences&userid=12&projectid=34" + tail},
        {WebPage::Projects, base + "view_workspaces&userid=12" + tail},
        {WebPage::Filters, base + "view_filters&userid=12" + tail},
        {WebPage::TokenRefresh,
         base + "refresh_token&userid=12&projectid=34&thirdparty_type=jira" + tail},
        {WebPage::Integration, base + "edit_integration&userid=12&integration_type=github" + tail},
    };
    const WebPageOpener pages = opener("https://tx.example:8443/vud3/dispatcher.php");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const Result<std::string> address = pages.address(c.page, parameters, "bob");
        ASSERT_TRUE(address.isOk()) << address.message();
        EXPECT_EQ(*address, c.address);
    }
}

TEST_F(WebPageTest, APlainHttpDispatcherGivesPlainHttpPages) {
    const Result<std::string> address =
        opener("http://tx.example/vud3/dispatcher.php").address(WebPage::Projects, {}, "bob");
    ASSERT_TRUE(address.isOk());
    EXPECT_EQ(
        address->rfind("http://tx.example/app/client.cgi?action=view_workspaces&userid=12", 0), 0u);
}

TEST_F(WebPageTest, OpeningTheLoggedTimePageTracesItWithoutTheToken) {
    const WebPageOpener pages = opener("https://tx.example/vud3/dispatcher.php");
    EXPECT_TRUE(pages.open(WebPage::LoggedTime, {"34", "", ""}, "bob").isOk());
    EXPECT_TRUE(pages.open(WebPage::Projects, {}, "bob").isOk());
    ASSERT_EQ(browser_.opened.size(), 2u);
    EXPECT_EQ(log_.lines(),
              std::vector<std::string>{
                  "trace|[OpenProjectByWeb]|Trying to open URL: https://tx.example/app/"
                  "client.cgi?action=view_activities&userid=12&projectid=34&timestamp=1700001234"
                  "&token="});
    expectNotLogged(ExpectedToken("bob"));

    browser_.result = false;
    EXPECT_FALSE(pages.open(WebPage::Filters, {}, "bob").isOk());
}

TEST(LoggableWebPageAddressTest, CutsAfterTheTokenField) {
    EXPECT_EQ(LoggableWebPageAddress("https://h/a?x=1&timestamp=5&token=abc"),
              "https://h/a?x=1&timestamp=5&token=");
    EXPECT_EQ(LoggableWebPageAddress("https://h/a?x=1"), "https://h/a?x=1");
}

}  // namespace
}  // namespace tx::test

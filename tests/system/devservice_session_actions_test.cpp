// The session maintenance actions of the development service, spoken to over loopback HTTP with
// bodies built as the client builds them and signed with the client's own digest code.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "devservice/service_database.h"
#include "foundation/digests.h"
#include "foundation/url_encode.h"
#include "protocol/storage_key_style.h"
#include "tests/support/loopback_port.h"
#include "tests/support/temp_folder.h"
#include "tests/system/support/devservice_process.h"
#include "tests/system/support/devservice_requests.h"

namespace tx {
namespace {

using test::Field;
using test::HasField;
using test::Hmac;
using test::LoginBody;
using test::LoginTokenKey;
using test::NowText;

constexpr const char* kMarker = "[testmk]";
constexpr const char* kPassword = "pw";

constexpr const char* kSeed = R"([service]
mytime_tolerance = 300

[options]
puturl_base = http://127.0.0.1:9000/shots/
sssc_key = AKIA-example/secret+key
bucketName0 = b-zero
bucketName1 = b-one
bucketName2 = b-two
stats_timezone_offset = -300

[user]
id = 12
name = plain
password = pw
sssc_style = 9
screenfilter = bank%3Bmail
appnamefilter = Slack
integration_url = https%3A%2F%2Fjira.example
integration_username = alice
integration_password = p%26w
integration_token = tok
stats_total_active_minutes = 125
stats_num_sessions = 4

[user]
id = 13
name = swapped
password = pw
sssc_style = 1

[user]
id = 14
name = xortime
password = pw
sssc_style = 2

[user]
id = 15
name = xoruser
password = pw
sssc_style = 3

[project]
id = 34
name = Web Site

[project]
id = 35
name = Other
)";

// Bodies as the client sends them; `key` signs them.
std::string NetworkReportBody(const std::string& key, const std::string& logTime) {
    const std::string body = "action=report_network&userid=12&bps=12000000&logtime=" + logTime;
    return body + "&auth=" + Hmac(body, key);
}

std::string PutUrlsBody(const std::string& key, const std::string& now) {
    return "action=getputurls&mytime=" + now + "&screenrecordid=9&userid=12&auth=" +
           Hmac("action=getputurls&userid=12&screenrecordid=9", key) + "&none=1";
}

std::string SsscBody(const std::string& userId, const std::string& key, const std::string& now) {
    return "action=getsssc&build=Build%2B1%252E6%252E20260920&mytime=" + now + "&userid=" + userId +
           "&version=1%2E6&auth=" +
           Hmac("action=getsssc&userid=" + userId + "&mytime=" + now, key) + "&none=1";
}

std::string IntegrationBody(const std::string& key, const std::string& now) {
    return "action=getintegration&userid=12&mytime=" + now + "&integration_type=jira&auth=" +
           Hmac("userid=12&mytime=" + now + "&integration_type=jira", key);
}

std::string FilterBody(const std::string& userId, const std::string& key, const std::string& now) {
    return "action=getfilter&type=windows&userid=" + userId + "&mytime=" + now +
           "&auth=" + Hmac("userid=" + userId + "&mytime=" + now, key);
}

std::string StatsBody(const std::string& key, const std::string& now) {
    return "action=getstats&userid=12&mytime=" + now +
           "&session=abcxyz&auth=" + Hmac("userid=12&mytime=" + now, key);
}

class DevServiceSessionActionsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        httpPort_ = test::FreeLoopbackPort();
        const std::vector<std::string> arguments{
            "--http", std::to_string(httpPort_), "--seed",         folder_.write("seed.ini", kSeed),
            "--db",   folder_ / "service.db",    "--login-marker", kMarker};
        service_ = std::make_unique<test::DevServiceProcess>(
            std::string(TX_APP_FOLDER) + "txdevservice", arguments, folder_ / "output.txt");
        ASSERT_TRUE(service_->waitUntilReady(httpPort_))
            << test::ReadWholeFile(folder_ / "output.txt");
    }

    std::string post(const std::string& body) {
        httplib::Client client("127.0.0.1", httpPort_);
        auto reply = client.Post("/vud3/dispatcher.php", body, "application/x-www-form-urlencoded");
        return reply && reply->status == 200 ? reply->body : "no reply";
    }

    // Logs `userName` in and gives the session signing key the client derives from the reply.
    std::string logIn(const std::string& userName) {
        const std::string reply = post(LoginBody(kMarker, userName, kPassword, NowText()));
        EXPECT_EQ(Field(reply, "statuscode"), "1") << reply;
        return test::SigningKeyOf(kMarker, reply, userName, kPassword);
    }

    test::TempFolder folder_;
    int httpPort_ = 0;
    std::unique_ptr<test::DevServiceProcess> service_;
};

TEST_F(DevServiceSessionActionsTest, EachActionAnswersItsFieldsAndRefusesAWrongAuth) {
    const std::string key = logIn("plain");
    const std::string wrongKey(40, '0');
    const std::string now = NowText();
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> body;
        std::map<std::string, std::string> fields;
    };
    const Case cases[] = {
        {"report_network", [&](const std::string& k) { return NetworkReportBody(k, now); }, {}},
        {"getputurls", [&](const std::string& k) { return PutUrlsBody(k, now); }, {}},
        {"getsssc",
         [&](const std::string& k) { return SsscBody("12", k, now); },
         {{"style", "9"},
          {"bucketKey", "AKIA-example/secret+key"},
          {"bucketName0", "b-zero"},
          {"bucketName1", "b-one"},
          {"bucketName2", "b-two"}}},
        {"getintegration",
         [&](const std::string& k) { return IntegrationBody(k, now); },
         {{"url", "https%3A%2F%2Fjira.example"},
          {"username", "alice"},
          {"password", "p%26w"},
          {"token", "tok"}}},
        {"getfilter",
         [&](const std::string& k) { return FilterBody("12", k, now); },
         {{"screenfilter", "bank%3Bmail"}, {"appnamefilter", "Slack"}}},
        {"getstats",
         [&](const std::string& k) { return StatsBody(k, now); },
         {{"timezone_offset", "-300"},
          {"total_active_minutes", "125"},
          {"total_inactive_minutes", "0"},
          {"session_active_minutes", "0"},
          {"session_inactive_minutes", "0"},
          {"num_projects", "2"},
          {"num_sessions", "4"}}},
    };
    for (const Case& c : cases) {
        const std::string reply = post(c.body(key));
        EXPECT_EQ(Field(reply, "statuscode"), "1") << c.what << ": " << reply;
        for (const auto& [name, value] : c.fields) {
            EXPECT_EQ(Field(reply, name), value) << c.what << " " << name << ": " << reply;
        }
        const std::string refused = post(c.body(wrongKey));
        EXPECT_EQ(Field(refused, "statuscode"), "0") << c.what << ": " << refused;
        EXPECT_EQ(Field(refused, "reason"), "400101") << c.what << ": " << refused;
    }
}

TEST_F(DevServiceSessionActionsTest, SigningTextsThatLeaveOutAFieldAreRefused) {
    const std::string key = logIn("plain");
    const std::string now = NowText();
    const std::string cases[] = {
        // The integration type belongs to the signed text.
        "action=getintegration&userid=12&mytime=" + now +
            "&integration_type=jira&auth=" + Hmac("userid=12&mytime=" + now, key),
        // A put address request signed for another screen record.
        "action=getputurls&mytime=" + now + "&screenrecordid=9&userid=12&auth=" +
            Hmac("action=getputurls&userid=12&screenrecordid=8", key) + "&none=1",
        // A network report changed after signing.
        [&] {
            std::string body = NetworkReportBody(key, now);
            body.replace(body.find("bps=1"), 5, "bps=9");
            return body;
        }(),
    };
    for (const std::string& body : cases) {
        EXPECT_EQ(Field(post(body), "reason"), "400101") << body;
    }
}

TEST_F(DevServiceSessionActionsTest, NetworkReportsAreStored) {
    const std::string key = logIn("plain");
    ASSERT_EQ(Field(post(NetworkReportBody(key, "1700000000")), "statuscode"), "1");
    ASSERT_EQ(Field(post(NetworkReportBody(key, "1700000600")), "statuscode"), "1");
    const std::string notANumber = "action=report_network&userid=12&bps=fast&logtime=1";
    EXPECT_EQ(Field(post(notANumber + "&auth=" + Hmac(notANumber, key)), "reason"), "400105");

    auto db = dev::ServiceDatabase::Open(folder_ / "service.db");
    ASSERT_TRUE(db);
    const std::vector<dev::NetworkReport> reports = db.value()->networkReports("12");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].bitsPerSecond, 12000000);
    EXPECT_EQ(reports[0].logTime, 1700000000);
    EXPECT_EQ(reports[1].logTime, 1700000600);
}

TEST_F(DevServiceSessionActionsTest, PutAddressesNameTheScreenRecordAndExpireInAnHour) {
    const long long before = std::stoll(NowText());
    const std::string reply = post(PutUrlsBody(logIn("plain"), NowText()));
    const long long after = std::stoll(NowText());
    const char* objects[] = {"b-one/screen_9.jpg", "b-two/screen_thumb_9.jpg", "b-two/video_9.jpg"};
    for (int n = 1; n <= 3; ++n) {
        // Encoded as a reply value: the address's own "?", "&" and "=" do not show.
        const std::string value = Field(reply, "puturl_" + std::to_string(n));
        EXPECT_EQ(value.find_first_of("?&="), std::string::npos) << value;
        const std::string address = CURLEncode::UrlDecode(value);
        const std::string start =
            std::string("http://127.0.0.1:9000/shots/storage/") + objects[n - 1] + "?Expires=";
        ASSERT_EQ(address.rfind(start, 0), 0u) << address;
        const size_t signature = address.find("&Signature=");
        ASSERT_NE(signature, std::string::npos) << address;
        const long long expires =
            std::stoll(address.substr(start.size(), signature - start.size()));
        EXPECT_GE(expires, before + 3600) << address;
        EXPECT_LE(expires, after + 3600) << address;
        EXPECT_EQ(address.size() - signature, std::string("&Signature=").size() + 64) << address;
    }
}

// Each style decodes, with the client's own decoding, to the seeded key.
TEST_F(DevServiceSessionActionsTest, StorageKeyStylesDecodeToTheKey) {
    struct Case {
        const char* userName;
        const char* userId;
        const char* style;
    };
    const Case cases[] = {{"plain", "12", "9"},
                          {"swapped", "13", "1"},
                          {"xortime", "14", "2"},
                          {"xoruser", "15", "3"}};
    for (const Case& c : cases) {
        const std::string now = NowText();
        const std::string reply = post(SsscBody(c.userId, logIn(c.userName), now));
        ASSERT_EQ(Field(reply, "statuscode"), "1") << c.userName << ": " << reply;
        EXPECT_EQ(Field(reply, "style"), c.style) << c.userName;
        EXPECT_EQ(DecodeStorageKey(c.style, Field(reply, "bucketKey"), c.userId, now),
                  "AKIA-example/secret+key")
            << c.userName << ": " << reply;
    }
}

TEST_F(DevServiceSessionActionsTest, FiltersAreLeftOutWhenTheSeedHasNone) {
    const std::string reply = post(FilterBody("13", logIn("swapped"), NowText()));
    EXPECT_EQ(Field(reply, "statuscode"), "1") << reply;
    EXPECT_FALSE(HasField(reply, "screenfilter")) << reply;
    EXPECT_FALSE(HasField(reply, "appnamefilter")) << reply;
}

std::string PageAddress(const std::string& action, const std::string& key,
                        const std::string& timestamp) {
    const std::string token = test::PageToken(kMarker, "plain", timestamp, key);
    return "/app/client.cgi?action=" + action + "&userid=12&projectid=34&timestamp=" + timestamp +
           "&token=" + token;
}

TEST_F(DevServiceSessionActionsTest, WebPagesWantTheirPageToken) {
    const std::string key = logIn("plain");
    ASSERT_EQ(Field(post(FilterBody("12", key, NowText())), "statuscode"), "1");
    const long long now = std::stoll(NowText());
    struct Case {
        const char* what;
        std::string address;
        int status;
        const char* shows;
    };
    const Case cases[] = {
        {"logged time", PageAddress("view_activities", key, NowText()), 200, "getfilter"},
        {"projects", PageAddress("view_workspaces", key, NowText()), 200, "view_workspaces"},
        {"wrong key", PageAddress("view_activities", std::string(40, '0'), NowText()), 403,
         "the page token does not match"},
        {"stale timestamp", PageAddress("view_workspaces", key, std::to_string(now - 3600)), 403,
         "the page token does not match"},
        {"unknown user", "/app/client.cgi?action=view_workspaces&userid=99&timestamp=1&token=x",
         404, "unknown user"},
    };
    httplib::Client client("127.0.0.1", httpPort_);
    for (const Case& c : cases) {
        auto reply = client.Get(c.address.c_str());
        ASSERT_TRUE(reply) << c.what;
        EXPECT_EQ(reply->status, c.status) << c.what << ": " << reply->body;
        EXPECT_NE(reply->body.find(c.shows), std::string::npos) << c.what << ": " << reply->body;
    }
}

}  // namespace
}  // namespace tx

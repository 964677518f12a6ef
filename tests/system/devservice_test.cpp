// The development service started as a program and spoken to over loopback HTTP(S). The digests
// are computed here with the client's own digest code, so the two sides check each other.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devservice/body_limits.h"
#include "foundation/digests.h"
#include "foundation/url_encode.h"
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
constexpr const char* kUserName = "alice@example.com";
constexpr const char* kPassword = "s3cret pass";

constexpr const char* kSeed = R"(# two projects, one user, two tasks
[service]
mytime_tolerance = 300

[options]
idle_detection_flag = 1

[user]
id = 12
name = alice@example.com
password = s3cret pass

[user]
id = 13
name = bob
password = hunter2
auth_method = gphrase
idle_detection_flag = 0

[project]
id = 34
name = Web Site
description = Main;site
canaddtask = 1

[project]
id = 35
type = harvest
name = Old
active = no

[task]
id = 5
project = 34
name = Design

[task]
id = 6
project = 34
name = Review
always_active = yes
)";

// The body with `auth` over the part from "userid=" on, then `tail`.
std::string SignedOverSection(const std::string& body, const std::string& key,
                              const std::string& tail = {}) {
    return body + "&auth=" + Hmac(body.substr(body.find("userid=")), key) + tail;
}

std::string Reversed(const std::string& text) {
    return std::string(text.rbegin(), text.rend());
}

class DevServiceTest : public ::testing::Test {
  protected:
    void start(std::vector<std::string> extra = {}, const std::string& seed = kSeed) {
        httpPort_ = test::FreeLoopbackPort();
        std::vector<std::string> arguments{
            "--http", std::to_string(httpPort_), "--seed",         folder_.write("seed.ini", seed),
            "--db",   folder_ / "service.db",    "--login-marker", kMarker};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        service_ = std::make_unique<test::DevServiceProcess>(
            std::string(TX_APP_FOLDER) + "txdevservice", arguments, folder_ / "output.txt");
        ASSERT_TRUE(service_->waitUntilReady(httpPort_))
            << test::ReadWholeFile(folder_ / "output.txt");
    }

    httplib::Result postTo(const std::string& path, const std::string& body) {
        httplib::Client client("127.0.0.1", httpPort_);
        return client.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    }

    std::string post(const std::string& body) {
        auto reply = postTo("/vud3/dispatcher.php", body);
        return reply && reply->status == 200 ? reply->body : "no reply";
    }

    // Logs in and gives the session signing key the client derives from the reply.
    std::string logIn() {
        const std::string reply = post(LoginBody(kMarker, kUserName, kPassword, NowText()));
        EXPECT_EQ(Field(reply, "statuscode"), "1") << reply;
        sessionKey_ = Field(reply, "sessionkey");
        return Hmac(kMarker + sessionKey_ + kMarker, LoginTokenKey(kPassword, kUserName));
    }

    std::string ping(const std::string& key, const std::string& myTime) {
        return post("action=ping&type=windows&userid=12&mytime=" + myTime +
                    "&auth=" + Hmac("userid=12&mytime=" + myTime, key));
    }

    test::TempFolder folder_;
    int httpPort_ = 0;
    std::string sessionKey_;
    std::unique_ptr<test::DevServiceProcess> service_;
};

TEST_F(DevServiceTest, LoginWithTheDigestGivesASessionAndItsSigningKeyIsAccepted) {
    start();
    const std::string reply = post(LoginBody(kMarker, kUserName, kPassword, NowText()));

    EXPECT_EQ(Field(reply, "statuscode"), "1") << reply;
    EXPECT_EQ(Field(reply, "userid"), "12");
    EXPECT_EQ(Field(reply, "sessionkey").size(), 40u);
    EXPECT_FALSE(Field(reply, "servertime").empty());
    EXPECT_EQ(Field(reply, "project"), "34:native:Web+Site:Main%5Bsemi%5Dsite");
    EXPECT_EQ(Field(reply, "project_now_allowed"), "35:harvest:Old:");
    EXPECT_EQ(Field(reply, "idle_detection_flag"), "1");

    const std::string sessionKey = Field(reply, "sessionkey");
    const std::string signingKey =
        Hmac(kMarker + sessionKey + kMarker, LoginTokenKey(kPassword, kUserName));
    EXPECT_EQ(Field(ping(signingKey, NowText()), "statuscode"), "1");
}

// Each signing key mode of the login reply, derived here as the client derives it.
TEST_F(DevServiceTest, SigningKeyModes) {
    start({"--phrase-prefix", "testphrase"});
    const std::string marker = kMarker;
    struct Case {
        const char* what;
        std::string userName;
        std::string password;
        std::string loginTail;
        const char* userId;
        const char* authMethod;
        std::function<std::string(const std::string&)> signingKey;
    };
    const Case cases[] = {
        {"token", kUserName, kPassword, "", "12", "token",
         [&](const std::string& sk) {
             return Hmac(marker + sk + marker, LoginTokenKey(kPassword, kUserName));
         }},
        {"simple session", kUserName, kPassword, "&simplesession=1", "12", "token",
         [](const std::string& sk) { return Reversed(sk); }},
        {"gphrase", "bob", "hunter2", "", "13", "gphrase",
         [&](const std::string& sk) { return Hmac(marker + sk + marker, "testphrase+bob"); }},
    };
    for (const Case& c : cases) {
        const std::string now = NowText();
        const std::string reply =
            post(LoginBody(kMarker, c.userName, c.password, now) + c.loginTail);
        ASSERT_EQ(Field(reply, "statuscode"), "1") << c.what << ": " << reply;
        EXPECT_EQ(Field(reply, "auth_method"), c.authMethod) << c.what;
        const std::string key = c.signingKey(Field(reply, "sessionkey"));
        const std::string userId = c.userId;
        const std::string pinged =
            post("action=ping&type=windows&userid=" + userId + "&mytime=" + now +
                 "&auth=" + Hmac("userid=" + userId + "&mytime=" + now, key));
        EXPECT_EQ(Field(pinged, "statuscode"), "1") << c.what << ": " << pinged;
    }
}

TEST_F(DevServiceTest, UserOptionsComeBeforeTheSessionOptions) {
    start({"--phrase-prefix", "testphrase"});
    const std::string reply = post(LoginBody(kMarker, "bob", "hunter2", NowText()));
    EXPECT_EQ(Field(reply, "idle_detection_flag"), "0") << reply;
    EXPECT_EQ(reply.find("idle_detection_flag=1"), std::string::npos) << reply;
}

TEST_F(DevServiceTest, Md5DigestModeWantsTheDigestOfThePassword) {
    start({}, std::string(kSeed) + "\n[service]\npassword_digest = md5\n");
    const Result<std::string> digest = Md5Hex(std::string_view(kPassword));
    ASSERT_TRUE(digest);
    EXPECT_EQ(Field(post(LoginBody(kMarker, kUserName, kPassword, NowText())), "statuscode"), "0");
    EXPECT_EQ(Field(post(LoginBody(kMarker, kUserName, digest.value(), NowText())), "statuscode"),
              "1");
}

TEST_F(DevServiceTest, LoginRefusals) {
    start();
    const long long now = std::stoll(NowText());
    struct Case {
        const char* what;
        std::string body;
        const char* statusCode;
    };
    const Case cases[] = {
        {"wrong password", LoginBody(kMarker, kUserName, "s3cret", NowText()), "0"},
        {"unknown user", LoginBody(kMarker, "bob@example.com", kPassword, NowText()), "0"},
        {"token for another time",
         [&] {
             std::string body = LoginBody(kMarker, kUserName, kPassword, NowText());
             const size_t time = body.find("&mytime=") + 8;
             body.replace(time, 10, std::to_string(now + 5));
             return body;
         }(),
         "0"},
    };
    for (const Case& c : cases) {
        const std::string reply = post(c.body);
        EXPECT_EQ(Field(reply, "statuscode"), c.statusCode) << c.what << ": " << reply;
        EXPECT_TRUE(Field(reply, "sessionkey").empty()) << c.what;
    }
}

// A client that has not read the service's clock yet sends its boot seconds as the login's
// `mytime`; the login holds it against the service's clock only when the seed asks for that.
TEST_F(DevServiceTest, LoginTimeIsCheckedOnlyWhenTheSeedAsksForIt) {
    struct Case {
        const char* what;
        const char* serviceSection;
        long long myTimeOffset;  // from now; the boot seconds case uses a small number instead
        bool bootSeconds;
        const char* statusCode;
    };
    const Case cases[] = {
        {"boot seconds, default", "", 0, true, "1"},
        {"an hour behind, default", "", -3600, false, "1"},
        {"boot seconds, checked", "check_login_time = yes\n", 0, true, "7"},
        {"an hour behind, checked", "check_login_time = yes\n", -3600, false, "7"},
        {"in time, checked", "check_login_time = yes\n", 0, false, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string seed = kSeed;
        seed.insert(seed.find("mytime_tolerance"), c.serviceSection);
        service_.reset();
        start({}, seed);
        const long long now = std::stoll(NowText());
        const std::string myTime =
            c.bootSeconds ? std::string("4242") : std::to_string(now + c.myTimeOffset);
        const std::string reply = post(LoginBody(kMarker, kUserName, kPassword, myTime));
        EXPECT_EQ(Field(reply, "statuscode"), c.statusCode) << reply;
        if (std::string(c.statusCode) == "7") {
            EXPECT_EQ(Field(reply, "reason"), "700001");
        }
    }
}

TEST_F(DevServiceTest, RequestsAreCheckedAgainstTheSessionSigningKey) {
    start();
    const std::string key = logIn();
    const std::string now = NowText();
    const std::string projects = "action=getproject&type=windows&userid=12&mytime=" + now;
    const std::string tasks =
        "action=getactivity&type=windows&userid=12&projectid=34&mytime=" + now;
    struct Case {
        const char* what;
        std::string body;
        const char* statusCode;
        const char* reason;
    };
    const Case cases[] = {
        {"project list", SignedOverSection(projects, key), "1", ""},
        {"task list", SignedOverSection(tasks, key, "&fetch_thirdparty=0"), "1", ""},
        {"project list, other key", SignedOverSection(projects, std::string(40, 'a')), "0",
         "400101"},
        {"task list signed without the project",
         tasks + "&auth=" + Hmac("userid=12&mytime=" + now, key), "0", "400101"},
        {"ping, old time",
         "action=ping&type=windows&userid=12&mytime=1000&auth=" +
             Hmac("userid=12&mytime=1000", key),
         "0", "400102"},
        {"ping, unknown user",
         "action=ping&type=windows&userid=99&mytime=" + now +
             "&auth=" + Hmac("userid=99&mytime=" + now, key),
         "0", "400103"},
        {"ping, no auth", "action=ping&type=windows&userid=12&mytime=" + now, "0", "400101"},
    };
    for (const Case& c : cases) {
        const std::string reply = post(c.body);
        EXPECT_EQ(Field(reply, "statuscode"), c.statusCode) << c.what << ": " << reply;
        EXPECT_EQ(Field(reply, "reason"), c.reason) << c.what;
    }
    const std::string taskReply = post(SignedOverSection(tasks, key));
    EXPECT_EQ(Field(taskReply, "activity"), "5:Design;6:Review");
    EXPECT_EQ(Field(taskReply, "activity_always_active"), "6");
    EXPECT_EQ(Field(taskReply, "canaddtask"), "1");
}

TEST_F(DevServiceTest, CreatedTaskJoinsTheListAndASecondOneOfTheSameNameIsRefused) {
    start();
    const std::string key = logIn();
    const std::string body =
        "action=createactivity&type=windows&userid=12&projectid=34&mytime=" + NowText() +
        "&name=0x540x650x730x740x00";

    const std::string created = post(SignedOverSection(body, key, "&description=0x00"));
    EXPECT_EQ(Field(created, "statuscode"), "1") << created;
    EXPECT_EQ(Field(created, "activity"), "5:Design;6:Review;" + Field(created, "newid") + ":Test");

    const std::string again = post(SignedOverSection(body, key, "&description=0x00"));
    EXPECT_EQ(Field(again, "reason"), "400009") << again;
}

TEST_F(DevServiceTest, LogoutEndsTheSession) {
    start();
    const std::string key = logIn();
    const std::string now = NowText();
    const std::string tag = sessionKey_.substr(0, 3) + sessionKey_.substr(37);
    const std::string logout = "action=logout&use_server_time=1&userid=12&mytime=" + now +
                               "&auth=" + Hmac("userid=12&mytime=" + now, key) + "&session=" + tag +
                               "&activityhistory_xml=<activityhistory/>";

    EXPECT_EQ(Field(post(logout), "statuscode"), "1");
    EXPECT_EQ(Field(ping(key, now), "reason"), "400101");
}

TEST_F(DevServiceTest, InjectedHttpStatusHitsOnlyTheNextRequest) {
    start();
    const std::string key = logIn();
    auto added = postTo("/devservice/faults", "action=ping&http_status=500&next=1");
    ASSERT_TRUE(added && added->status == 200);

    auto first = postTo("/vud3/dispatcher.php", "action=ping&userid=12");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 500);
    EXPECT_EQ(Field(ping(key, NowText()), "statuscode"), "1");
}

// A form body as large as a busy slot's screen record is taken; one above the form limit is
// answered 413, as a real service answers a body it will never take.
TEST_F(DevServiceTest, FormBodiesUpToTheLimitAreTaken) {
    start();
    const std::string key = logIn();
    const std::string myTime = NowText();
    const std::string signedPing = "action=ping&type=windows&userid=12&mytime=" + myTime +
                                   "&auth=" + Hmac("userid=12&mytime=" + myTime, key);
    const struct {
        std::size_t padding;
        int status;
    } cases[] = {{64 * 1024, 200},
                 {dev::kFormBodyLimit - signedPing.size() - 5, 200},
                 {dev::kFormBodyLimit, 413},
                 {3 * dev::kFormBodyLimit, 413}};
    for (const auto& c : cases) {
        auto reply =
            postTo("/vud3/dispatcher.php", signedPing + "&pad=" + std::string(c.padding, 'x'));
        ASSERT_TRUE(reply) << c.padding;
        EXPECT_EQ(reply->status, c.status) << c.padding;
        if (c.status == 200) {
            EXPECT_EQ(Field(reply->body, "statuscode"), "1") << c.padding;
        }
    }
}

TEST_F(DevServiceTest, FaultsFromTheCommandLine) {
    start({"--fault", "action=login&statuscode=0&reason=500002&next=1", "--fault",
           "action=getproject&drop=1"});
    const std::string refused = post(LoginBody(kMarker, kUserName, kPassword, NowText()));
    EXPECT_EQ(refused, "statuscode=0&reason=500002");
    const std::string key = logIn();

    auto dropped = postTo(
        "/vud3/dispatcher.php",
        SignedOverSection("action=getproject&type=windows&userid=12&mytime=" + NowText(), key));
    EXPECT_FALSE(dropped);
    EXPECT_EQ(Field(ping(key, NowText()), "statuscode"), "1");
}

TEST_F(DevServiceTest, ServesHttpsWithAGeneratedCertificate) {
    const int httpsPort = test::FreeLoopbackPort();
    start({"--https", std::to_string(httpsPort)});
    httplib::SSLClient client("127.0.0.1", httpsPort);
    client.enable_server_certificate_verification(false);

    auto reply =
        client.Post("/vud3/dispatcher.php", LoginBody(kMarker, kUserName, kPassword, NowText()),
                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(reply);
    EXPECT_EQ(Field(reply->body, "statuscode"), "1");
}

}  // namespace
}  // namespace tx

#include "protocol/login_request.h"

#include <gtest/gtest.h>

#include "protocol/login_transport.h"
#include "tests/support/answered_login.h"
#include "tests/support/login_session.h"

namespace tx {
namespace {

constexpr const char* kUser = "jane.doe@example.com";
constexpr const char* kPassword = "S3cret!pw";
constexpr const char* kSessionKeyField = "SKabcdefghijklmnopqrstuvwxyz0123456789XYtail";
constexpr const char* kSessionKey = "SKabcdefghijklmnopqrstuvwxyz0123456789XY";
constexpr const char* kBucketKey = "BUCKETsecretKEY";

std::string Accepted(const std::string& extra = "") {
    return std::string("statuscode=1&servertime=1790000500&userid=77&sessionkey=") +
           kSessionKeyField + extra;
}

std::string ExpectedToken(const std::string& password, int64_t myTime) {
    const std::string time = std::to_string(myTime);
    return test::ReferenceHmacHex(
        password + "+jane%2Edoe",
        "[signin]" + time + "+jane%2Edoe%40example%2Ecom+" + password + "+" + time + "[signin]");
}

std::string TokenMarkedKey(const std::string& password) {
    return test::ReferenceHmacHex(password + "+jane%2Edoe",
                                  std::string("[signin]") + kSessionKey + "[signin]");
}

class LoginRequestTest : public test::LoginSessionTest {
  protected:
    LoginRequestTest() { useCredentials(kUser, kPassword); }

    int logInWith(const std::string& reply) {
        winInet_.reply(reply);
        return login_.LogIn(test::kPrimary, HttpVariation::WinInet).result;
    }
};

TEST_F(LoginRequestTest, SendsTheLoginBodyFieldByField) {
    login_.setCertificateCheck(false);
    ASSERT_EQ(logInWith(Accepted()), 1);
    ASSERT_EQ(winInet_.posts.size(), 1u);
    const test::RecordedPost& post = winInet_.posts[0];
    EXPECT_EQ(post.address, test::kPrimary);
    EXPECT_FALSE(post.options.validateCertificate);
    EXPECT_EQ(post.body,
              "action=login&type=windows&username=jane%2Edoe%40example%2Ecom&mytime=1790000123"
              "&version=1.6&build=Build+1%2E6%2E20260920&use_puturl=1&token=" +
                  ExpectedToken(kPassword, test::kLoginClock) +
                  "&branding=tembrix&computername=desk-7"
                  "&os=Debian+GNU%2FLinux+12+%28bookworm%29+Version+6%2E1%2E0+"
                  "&multiupload=1&use_urlencode=1&username2="
                  "0x6A0x610x6E0x650x2E0x640x6F0x650x400x650x780x610x6D0x700x6C0x650x2E0x630x6F"
                  "0x6D0x00");
    EXPECT_TRUE(winHttp_.posts.empty());
}

TEST_F(LoginRequestTest, ConfigurationTurnsPutUrlsOffAndAsksForASimpleSession) {
    config_.write(cfg::kUploadUsePutUrl, "no");
    config_.write(cfg::kSessionSimple, "yes");
    system_.host.clear();
    system_.os.reset();
    ASSERT_EQ(logInWith(Accepted()), 1);
    const std::string& body = winInet_.posts[0].body;
    EXPECT_NE(body.find("&use_puturl=0&"), std::string::npos);
    EXPECT_NE(body.find("&branding=tembrix&multiupload=1&use_urlencode=1&simplesession=1"
                        "&username2=0x6A"),
              std::string::npos);
    EXPECT_EQ(session_.snapshot()->signingKey, "YX9876543210zyxwvutsrqponmlkjihgfedcbaKS");
}

TEST_F(LoginRequestTest, WinHttpVariationPostsThroughWinHttp) {
    winHttp_.reply(Accepted());
    EXPECT_EQ(login_.LogIn(test::kPrimary, HttpVariation::WinHttp).result, 1);
    EXPECT_TRUE(winInet_.posts.empty());
    EXPECT_EQ(winHttp_.posts.size(), 1u);
    EXPECT_EQ(login_.target().variation, HttpVariation::WinHttp);
}

TEST_F(LoginRequestTest, SessionValuesFromTheReplyInEachSigningKeyMode) {
    const struct {
        const char* extra;
        std::string signingKey;
    } cases[] = {
        {"", TokenMarkedKey(kPassword)},
        {"&auth_method=token", TokenMarkedKey(kPassword)},
        {"&auth_method=gphrase",
         test::ReferenceHmacHex("tmbxphrase+jane.doe",
                                std::string("[signin]") + kSessionKey + "[signin]")},
    };
    for (const auto& c : cases) {
        test::LoginSession h;
        h.useCredentials(kUser, kPassword);
        LoginRequest& login = h.login();
        h.winInet_.reply(Accepted(c.extra));
        ASSERT_EQ(login.LogIn(test::kPrimary, HttpVariation::WinInet).result, 1) << c.extra;
        const auto session = h.session_.snapshot();
        EXPECT_EQ(session->userId, "77");
        EXPECT_EQ(session->sessionKey, kSessionKey);
        EXPECT_EQ(session->signingKey, c.signingKey) << c.extra;
        EXPECT_TRUE(login.options().loggedIn);
        h.expectNoSecretLogged();
    }
}

TEST_F(LoginRequestTest, Md5ModeUsesTheSameDigestOnEveryServer) {
    config_.write(cfg::kBrandingAuth, "md5");
    winInet_.fail(503, 0);
    winInet_.reply(Accepted());
    const LoginTransportOutcome outcome = RunLoginTransportProcedure(
        {test::kPrimary, test::kBackup, ""}, HttpVariation::WinInet,
        [this](const std::string& address, HttpVariation variation) {
            return login_.LogIn(address, variation).result;
        },
        operations_, log_);
    ASSERT_EQ(outcome.result, 1);
    ASSERT_EQ(winInet_.posts.size(), 2u);
    const std::string md5 = test::ReferenceMd5Hex(kPassword);
    const std::string token = "&token=" + ExpectedToken(md5, test::kLoginClock) + "&";
    EXPECT_NE(winInet_.posts[0].body.find(token), std::string::npos);
    EXPECT_NE(winInet_.posts[1].body.find(token), std::string::npos);
    EXPECT_EQ(winInet_.posts[1].address, test::kBackup);
    EXPECT_EQ(session_.snapshot()->signingKey, TokenMarkedKey(md5));
}

struct RefusalCase {
    const char* name;
    std::string reply;
    bool confirmUpgrade;
    int result;
    std::string message;
    std::string title;
    int quits;
    std::vector<std::string> dialogs;
    std::vector<std::string> opened;
};

TEST_F(LoginRequestTest, RepliesGiveTheirOutcomeAndMessage) {
    const std::string wrong = "Wrong user name or password. Please try again.";
    const std::string busy = "Server is temporarily not available. Please try again later.";
    const std::string fatal = "Tembrix Client- Error ";
    const std::string clock =
        "It looks that the time on your local machine is too different from the real time.\n"
        "Please make sure that the time on your local machine is correct.";
    const std::string url = "https://get.example/client";
    const RefusalCase cases[] = {
        {"wrong password", "statuscode=0&reason=0", false, 0, wrong, "Login", 0, {}, {}},
        {"no reason", "statuscode=0", false, 0, wrong, "Login", 0, {}, {}},
        {"busy 1", "statuscode=0&reason=500001", false, 0, busy, "Login", 0, {}, {}},
        {"busy 2", "statuscode=0&reason=500002", false, 0, busy, "Login", 0, {}, {}},
        {"busy 3", "statuscode=0&reason=500003", false, 0, busy, "Login", 0, {}, {}},
        {"address",
         "statuscode=7&reason=500002",
         false,
         0,
         "You are not allowed to log in from the current IP address.",
         fatal,
         1,
         {},
         {}},
        {"clock", "statuscode=7&reason=500001", false, 0, clock, fatal, 1, {}, {}},
        {"clock without reason", "statuscode=7", false, 0, clock, fatal, 1, {}, {}},
        {"upgrade required, declined",
         "statuscode=9&version=1.7&upgradeurl=" + url,
         false,
         0,
         "",
         "",
         1,
         {"forced 1.7 " + url},
         {}},
        {"upgrade required, confirmed",
         "statuscode=9&version=1.7&upgradeurl=" + url,
         true,
         0,
         "",
         "",
         1,
         {"forced 1.7 " + url},
         {url}},
        {"optional upgrade accepted",
         Accepted("&version=1.7&upgradeurl=" + url),
         true,
         0,
         "",
         "",
         1,
         {"optional 1.7 " + url},
         {url}},
        {"optional upgrade of a file address",
         Accepted("&version=1.7&upgradeurl=file:///x"),
         true,
         0,
         "",
         "",
         1,
         {"optional 1.7 file:///x"},
         {}},
        {"optional upgrade declined",
         Accepted("&version=1.7&upgradeurl=" + url),
         false,
         1,
         "",
         "",
         0,
         {"optional 1.7 " + url},
         {}},
        {"same version", Accepted("&version=1.6&upgradeurl=" + url), true, 1, "", "", 0, {}, {}},
        {"other status code",
         "statuscode=2&userid=77&version=1.7&upgradeurl=" + url,
         true,
         1,
         "",
         "",
         0,
         {},
         {}},
        {"removed-user code at login", "statuscode=6&userid=77", true, 1, "", "", 0, {}, {}},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::LoginSession h;
        h.useCredentials(kUser, kPassword);
        LoginRequest& login = h.login();
        h.winInet_.reply(c.reply);
        LoginOutcome outcome = login.LogIn(test::kPrimary, HttpVariation::WinInet);
        const test::AnsweredLogin answered = test::AnswerLogin(outcome, c.confirmUpgrade);
        if (answered.goesOn) {
            EXPECT_EQ(outcome.result, 0) << "the login waits for the answer";
            EXPECT_EQ(h.session_.userId(), "");
            outcome = login.acceptOffer();
        }
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_EQ(outcome.message, test::LoginWarning(c.message, c.title));
        EXPECT_EQ(answered.quits, c.quits);
        EXPECT_EQ(answered.dialogs, c.dialogs);
        EXPECT_EQ(answered.opened, c.opened);
        EXPECT_EQ(h.session_.userId(), c.result == 1 ? "77" : "");
        EXPECT_EQ(login.options().loggedIn, c.result == 1);
        EXPECT_EQ(h.serverClock_.readings().size(), 1u);
        h.expectNoSecretLogged();
    }
}

// Only the reply of the last login that offered the optional upgrade can go on.
TEST_F(LoginRequestTest, OnlyAnOfferedReplyGoesOn) {
    EXPECT_EQ(login_.acceptOffer().result, -1) << "no offer";
    winInet_.reply(Accepted("&version=1.7&upgradeurl=https://get.example/client"));
    ASSERT_TRUE(login_.LogIn(test::kPrimary, HttpVariation::WinInet).upgrade);
    winInet_.reply("statuscode=0");
    EXPECT_EQ(login_.LogIn(test::kPrimary, HttpVariation::WinInet).result, 0);
    EXPECT_EQ(login_.acceptOffer().result, -1) << "a later login forgets the offer";
    EXPECT_EQ(session_.userId(), "");
}

TEST_F(LoginRequestTest, ClockTakesTheServerTimeWhateverTheStatus) {
    EXPECT_EQ(logInWith("statuscode=0&reason=1&servertime=1790001000"), 0);
    EXPECT_EQ(serverClock_.readings(), std::vector<int64_t>{1790001000});
    EXPECT_TRUE(log_.contains("trace|Login|time-init (s:1790001000|c:1790000000)"));
    EXPECT_TRUE(log_.contains("main|[LogIn]|Logged in unsuccessfully"));

    EXPECT_EQ(logInWith("statuscode=7"), 0);
    EXPECT_EQ(serverClock_.readings(), (std::vector<int64_t>{1790001000, 0}));
}

TEST_F(LoginRequestTest, ReplyWithoutStatusIsNoUsableReply) {
    winInet_.reply("servertime=1790001000&userid=5");
    const LoginOutcome outcome = login_.LogIn(test::kPrimary, HttpVariation::WinInet);
    EXPECT_EQ(outcome.result, -1);
    EXPECT_FALSE(outcome.message) << "nothing shown";
    EXPECT_TRUE(serverClock_.readings().empty());
    EXPECT_TRUE(log_.contains("trace|Login|No status code returned, wrong reply format."));
    EXPECT_EQ(operations_.items().back(),
              std::string("login|URL=") + test::kPrimary + ", v=wininet, status=");
    EXPECT_EQ(session_.userId(), "");
}

TEST_F(LoginRequestTest, TransportFailuresAreNoUsableReply) {
    winInet_.fail(404, 0);
    EXPECT_EQ(login_.LogIn(test::kPrimary, HttpVariation::WinInet).result, -1);
    EXPECT_TRUE(log_.contains("trace|Login|After SendHttpPostUsingWinInet, status=0"));
    EXPECT_TRUE(log_.contains(
        "main|[Login]|(WinInet) Receive **Invalid Status** (HttpStatus=404 LastError=0)"));
    EXPECT_TRUE(log_.contains("main|[LogIn]|logged in unsuccessfully"));
    EXPECT_EQ(operations_.items().back(),
              std::string("login|Wininet Failed (0,0) (") + test::kPrimary + ")");

    winHttp_.fail(0, 12007);
    EXPECT_EQ(login_.LogIn(test::kBackup, HttpVariation::WinHttp).result, -1);
    EXPECT_TRUE(log_.contains("trace|Login|After httpClient.SendHttpRequest, status=0"));
    EXPECT_TRUE(
        log_.contains("trace|[Login]|Receive **Invalid Status** (HttpStatus=0 LastError=12007)"));
    EXPECT_EQ(operations_.items().back(),
              std::string("login|Winhttp Failed (0,12007)(") + test::kBackup + ")");
    EXPECT_TRUE(serverClock_.readings().empty());
}

TEST_F(LoginRequestTest, DebugFlagFollowsTheReply) {
    EXPECT_EQ(logInWith(Accepted("&debug=1")), 1);
    EXPECT_EQ(logInWith("statuscode=0&debug=yes"), 0);
    EXPECT_EQ(debugModes_, (std::vector<bool>{true, false}));
    EXPECT_TRUE(login_.options().debugMode) << "a refused login changes no session option";
}

// The logs and the web page tokens name the user: the name the reply returns, else the typed one,
// never the name of an earlier login.
TEST_F(LoginRequestTest, LoginNameIsTheRepliedNameElseTheTypedOne) {
    const struct {
        const char* reply;
        const char* name;
    } cases[] = {
        {"", kUser},
        {"&login=jdoe", "jdoe"},
        {"&login=", kUser},
        {"", kUser},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ASSERT_EQ(logInWith(Accepted(c.reply)), 1);
        EXPECT_EQ(login_.options().loginName, c.name);
        ASSERT_FALSE(loginNames_.empty());
        EXPECT_EQ(loginNames_.back(), c.name);
    }
    EXPECT_EQ(logInWith("statuscode=0&login=mallory"), 0);
    EXPECT_EQ(loginNames_.size(), std::size(cases)) << "a refused login names nobody";
}

TEST_F(LoginRequestTest, LoadBalancingMovesTheTargetOnlyWhenThePingAnswers) {
    ASSERT_EQ(logInWith(Accepted("&lb_url=https://lb7.example")), 1);
    EXPECT_EQ(login_.target().address, "https://lb7.example/vud3/dispatcher.php");
    EXPECT_EQ(pings_, std::vector<std::string>{"https://lb7.example/vud3/dispatcher.php"});

    pingAnswers_ = false;
    ASSERT_EQ(logInWith(Accepted("&lb_url=https://lb8.example")), 1);
    EXPECT_EQ(login_.target().address, test::kPrimary);
}

TEST_F(LoginRequestTest, ProjectListReceivesTheAcceptedReplyOnly) {
    EXPECT_EQ(logInWith("statuscode=0&project=1:native:A:"), 0);
    EXPECT_TRUE(projectReplies_.empty());
    EXPECT_EQ(logInWith(Accepted("&project=1:native:A:")), 1);
    ASSERT_EQ(projectReplies_.size(), 1u);
    EXPECT_NE(projectReplies_[0].find("project=1:native:A:"), std::string::npos);
}

TEST_F(LoginRequestTest, SuccessRecordsTheUserOperationsInOrder) {
    ASSERT_EQ(logInWith(Accepted("&use_actwatch=1&directupload=no&directupload_ver=2")), 1);
    EXPECT_EQ(operations_.items(),
              (std::vector<std::string>{
                  std::string("login|URL=") + test::kPrimary + ", v=wininet, status=1",
                  "start|Login successfully (version Build 1.6.20260920)",
                  "start|(From server)ATracker: True, UTracker: False",
                  "start|DirectUpload=0 DirectUpload_Version=2 UseProcess=1"}));
    EXPECT_TRUE(
        log_.contains("trace|[LogIn]|Get flags from server (actwatch: True, upwatch: "
                      "False)"));
    EXPECT_TRUE(log_.contains("main|Configuration|HTTP variation=wininet"));
    EXPECT_TRUE(log_.contains("main|CLIENT INFO|Version 1.6, Build Build 1.6.20260920"));
    EXPECT_TRUE(log_.contains("main|[LogIn]|Logged in successfully"));
}

TEST_F(LoginRequestTest, NoSecretReachesALog) {
    config_.write(cfg::kBrandingAuth, "md5");
    ASSERT_EQ(logInWith(Accepted(std::string("&debug=1&bucketKey=") + kBucketKey +
                                 "&auth_method=gphrase&uploadurl=https://up.example/a")),
              1);
    ASSERT_EQ(logInWith("statuscode=0&debug=1&sessionkey=" + std::string(kSessionKeyField)), 0);
    ASSERT_TRUE(log_.contains("Server Returns: ")) << "the reply is logged in debug mode";
    ASSERT_TRUE(log_.contains("PostData=action=login"));
    const std::string token = ExpectedToken(test::ReferenceMd5Hex(kPassword), test::kLoginClock);
    test::ExpectNoSecretIn(everythingLogged(),
                           {kPassword, test::ReferenceMd5Hex(kPassword), token, kSessionKey,
                            session_.snapshot()->signingKey, kBucketKey, "[signin]", "tmbxphrase"});
}

}  // namespace
}  // namespace tx

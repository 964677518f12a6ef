// The client's own request code against the development service over loopback, for each scheme
// and transport. The service checks every login token and `auth` value with its own digest code,
// so an accepted request shows that both sides compute the same digests.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/login_flow.h"
#include "foundation/ascii_text.h"
#include "foundation/config_keys.h"
#include "foundation/server_info.h"
#include "protocol/login_messages.h"
#include "protocol/login_request.h"
#include "protocol/logout_request.h"
#include "protocol/platform_error_code.h"
#include "protocol/project_list.h"
#include "protocol/project_list_request.h"
#include "protocol/reply_fields.h"
#include "protocol/server_ping.h"
#include "protocol/task_creation_request.h"
#include "protocol/task_list_request.h"
#include "protocol/winhttp_transport.h"
#include "protocol/wininet_transport.h"
#include "tests/support/answered_login.h"
#include "tests/support/login_flow_rig.h"
#include "tests/support/loopback_port.h"
#include "tests/support/memory_secret_store.h"
#include "tests/system/support/client_devservice_fixture.h"
#include "tests/system/support/devservice_process.h"

namespace tx {
namespace {

using test::ClientDevServiceFixture;
using test::kPassword;
using test::kUserName;
using test::RecordedPost;
using test::Scheme;
using test::SchemeName;

class ClientDevServiceTest : public ClientDevServiceFixture,
                             public testing::WithParamInterface<Scheme> {
  protected:
    void SetUp() override { start({}); }

    void start(const std::vector<std::string>& extra) {
        std::string output;
        ASSERT_TRUE(startService(extra, output)) << output;
    }

    bool https() const { return std::get<0>(GetParam()); }
    HttpVariation variation() const { return std::get<1>(GetParam()); }
    std::string address() const { return dispatcher(https()); }
    test::ScriptedTransport& transport() {
        return variation() == HttpVariation::WinInet ? winInet_ : winHttp_;
    }

    // One login at the service; an upgrade offer is answered with `confirmUpgrade_` as the login
    // dialog's step would, and a declined optional one goes on with the login.
    int logIn() {
        outcome_ = login().LogIn(address(), variation());
        answered_ = test::AnswerLogin(outcome_, confirmUpgrade_);
        if (answered_.goesOn) {
            outcome_ = login().acceptOffer();
        }
        return outcome_.result;
    }
    // The message the last login's outcome carried; empty for none.
    std::string message() const { return outcome_.message ? outcome_.message->text : ""; }

    bool ping(bool synchronise) {
        ServerPing ping(sessionServices(), serverClock_);
        int errorCode = 0;
        return ping.doPingServer(login().target().address,
                                 login().target().variation == HttpVariation::WinInet, false,
                                 synchronise, errorCode);
    }

    // The login button with the given server locations; empty locations fall back to
    // `builtIn_`. A login without an active project logs out at the service.
    LoginButtonOutcome pressLogin(const std::string& primary, const std::string& backup,
                                  const std::string& userName = kUserName) {
        config_.write(cfg::kServerHostName, primary);
        config_.write(cfg::kServerAltHostName, backup);
        config_.write(cfg::kServerProtocol, https() ? "https" : "http");
        config_.write(cfg::kServerValidateCert, "0");
        config_.write(cfg::kHttpVariation, HttpVariationName(variation()));
        rig_.emplace(test::LoginFlowRigParts{
            config_, secrets_, builtIn_, log_, operations_, login(),
            [this] { return HasActiveProject(loginProjects_); }, [this] { ++sessionsStarted_; },
            [this] {
                loggedOut_ =
                    gDoLogout(sessionServices(), login().target(), {"<activityhistory/>", ""});
            }});
        return rig_->press({userName, kPassword, false}).value_or(LoginButtonOutcome::Ignored);
    }

    // What the login button's step showed: its message boxes and its other calls.
    const std::vector<MessageBox>& boxes() const { return rig_->ui.boxes; }
    const std::vector<std::string>& shown() const { return rig_->ui.calls; }

    std::string serviceLocation() const {
        return "127.0.0.1:" + std::to_string(https() ? httpsPort_ : httpPort_);
    }

    static std::string ClosedLocation() {
        return "127.0.0.1:" + std::to_string(test::FreeLoopbackPort());
    }

    test::MemorySecretStore secrets_;
    BuiltInServers builtIn_{ClosedLocation(), ClosedLocation(), ClosedLocation()};
    int sessionsStarted_ = 0;
    bool loggedOut_ = false;
    // The last login and what the step made of it.
    LoginOutcome outcome_;
    test::AnsweredLogin answered_;
    bool confirmUpgrade_ = false;
    std::optional<test::LoginFlowRig> rig_;
};

TEST_P(ClientDevServiceTest, SessionRequestsAreAcceptedFromLoginToLogout) {
    ASSERT_EQ(logIn(), LoginRequest::kLoggedIn) << message();
    EXPECT_EQ(session_.userId(), "12");
    EXPECT_EQ(session_.sessionKey().size(), 40u);
    EXPECT_EQ(serverClock_.readings.size(), 1u) << "the login reply's clock was read";
    EXPECT_TRUE(login().options().loggedIn);
    EXPECT_EQ(login().target().address, address());
    EXPECT_EQ(login().target().variation, variation());
    EXPECT_FALSE(outcome_.message);

    const ProjectListOutcome fetched = getProjects(projectContext());
    ASSERT_TRUE(fetched.ok);
    const ProjectList& list = fetched.list;
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, "34");
    EXPECT_EQ(list[0].name, "Web Site");
    state_.replaceList(list);

    ASSERT_TRUE(getActivity(projectContext(), 0).ok);
    ASSERT_EQ(state_.project(0)->tasks.size(), 1u);
    EXPECT_EQ(state_.project(0)->tasks[0].name, "Design");

    ASSERT_TRUE(state_.setProjectBeingEdited(0));
    const TaskCreationOutcome created =
        createActivity(projectContext(), "Tests, 2nd round", "Checks");
    ASSERT_TRUE(created.ok);
    const std::string& newId = created.newId;
    EXPECT_FALSE(newId.empty());
    const TaskList tasks = state_.project(0)->tasks;
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks[1].id, newId);
    EXPECT_EQ(tasks[1].name, "Tests, 2nd round");

    EXPECT_TRUE(ping(true));
    EXPECT_EQ(serverClock_.readings.size(), 2u) << "the synchronising ping read the clock";

    EXPECT_TRUE(gDoLogout(sessionServices(), login().target(),
                          {"<activityhistory/>", "<useroperationhistory/>"}));
    EXPECT_FALSE(ping(false)) << "the session ended with the logout";
    EXPECT_TRUE(sessionUi_.shownBoxes().empty());
    EXPECT_TRUE(hooks_.appExceptions.empty());
}

// No log line or user operation holds the password, the session key, the signing key, the login
// token or any `auth` value that travelled.
TEST_P(ClientDevServiceTest, SecretsNeverReachTheLogs) {
    ASSERT_EQ(logIn(), LoginRequest::kLoggedIn);
    const std::shared_ptr<const SessionSnapshot> values = session_.snapshot();
    ASSERT_TRUE(getProjects(projectContext()).ok);
    EXPECT_TRUE(ping(true));
    EXPECT_TRUE(gDoLogout(sessionServices(), login().target(), {"<activityhistory/>", ""}));

    std::vector<std::string> secrets{kPassword, values->sessionKey, values->signingKey};
    for (const RecordedPost& post : allPosts()) {
        for (const char* name : {"token", "auth"}) {
            if (const std::string value = FindField(post.body, name); !value.empty()) {
                secrets.push_back(value);
            }
        }
    }
    ASSERT_GE(secrets.size(), 7u) << "the token and three auth values";
    for (const std::string& line : everythingLogged()) {
        for (const std::string& secret : secrets) {
            ASSERT_FALSE(secret.empty());
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }
}

// The login's refusals and failures, each from the service as the seed or a fault makes it.
TEST_P(ClientDevServiceTest, LoginRefusalsAndFailuresGiveTheClientsOutcome) {
    const std::string fatalCaption = std::string("Tembrix Client") + login_text::kFatalErrorCaption;
    struct Case {
        const char* what;
        const char* fault;  // none: the wrong password
        int result;
        const char* message;  // none: nothing shown
        std::string title;
        std::vector<std::string> dialogs;
        int quits;
    };
    // The fault refusals carry no `servertime`, so the login reads the clock as 0: they come last.
    const Case cases[] = {
        {"wrong password",
         nullptr,
         LoginRequest::kRefused,
         login_text::kWrongCredentials,
         login_text::kLoginTitle,
         {},
         0},
        {"HTTP 500",
         "action=login&http_status=500",
         LoginRequest::kNoUsableReply,
         nullptr,
         "",
         {},
         0},
        {"dropped connection",
         "action=login&drop=1",
         LoginRequest::kNoUsableReply,
         nullptr,
         "",
         {},
         0},
        {"service busy",
         "action=login&statuscode=0&reason=500001",
         LoginRequest::kRefused,
         login_text::kServerBusy,
         login_text::kLoginTitle,
         {},
         0},
        {"unknown user",
         "action=login&statuscode=0&reason=100001",
         LoginRequest::kRefused,
         login_text::kWrongCredentials,
         login_text::kLoginTitle,
         {},
         0},
        {"address not allowed",
         "action=login&statuscode=7&reason=500002",
         LoginRequest::kRefused,
         login_text::kAddressNotAllowed,
         fatalCaption,
         {},
         1},
        {"clock too far off",
         "action=login&statuscode=7&reason=700001",
         LoginRequest::kRefused,
         login_text::kClockTooFarOff,
         fatalCaption,
         {},
         1},
        {"upgrade required",
         "action=login&statuscode=9",
         LoginRequest::kRefused,
         nullptr,
         "",
         {"forced  "},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(injectFault("clear=1"));
        if (c.fault != nullptr) {
            ASSERT_TRUE(injectFault(c.fault));
        }
        login().setCredentials(kUserName, c.fault == nullptr ? "wrong" : kPassword);
        EXPECT_EQ(logIn(), c.result);
        EXPECT_EQ(outcome_.message,
                  test::LoginWarning(c.message == nullptr ? "" : c.message, c.title));
        EXPECT_EQ(answered_.dialogs, c.dialogs);
        EXPECT_EQ(answered_.quits, c.quits);
        EXPECT_TRUE(answered_.opened.empty());
        EXPECT_EQ(session_.userId(), "") << "no session values set";
    }
}

// A service that holds the login's time against its clock refuses a client that has not read
// the service's clock yet: its clock still counts the seconds since boot.
TEST_P(ClientDevServiceTest, ClockTooFarOffEndsTheClient) {
    service_.reset();
    seed_ = std::string("[service]\ncheck_login_time = yes\n") + seed_;
    start({});
    EXPECT_EQ(logIn(), LoginRequest::kRefused);
    ASSERT_TRUE(outcome_.message);
    EXPECT_EQ(outcome_.message->text, login_text::kClockTooFarOff);
    EXPECT_EQ(answered_.quits, 1);
    EXPECT_EQ(session_.userId(), "");
}

// Requests of a running session hit by faults fail without changing what they would set.
TEST_P(ClientDevServiceTest, SessionRequestFaultsFail) {
    ASSERT_EQ(logIn(), LoginRequest::kLoggedIn);
    ASSERT_TRUE(injectFault("action=getproject&http_status=500&next=1"));
    const ProjectListOutcome failed = getProjects(projectContext());
    EXPECT_FALSE(failed.ok);
    EXPECT_TRUE(failed.list.empty());
    // Only the "winhttp" transport takes an error status as a reply, which then has no status.
    EXPECT_EQ(sessionUi_.shownBoxes().size(), variation() == HttpVariation::WinHttp ? 1u : 0u);

    ASSERT_TRUE(injectFault("action=getproject&statuscode=0&reason=400101&next=1"));
    EXPECT_FALSE(getProjects(projectContext()).ok);
    ASSERT_FALSE(sessionUi_.shownBoxes().empty());
    EXPECT_TRUE(
        StartsWith(sessionUi_.shownBoxes().back().text, "Cannot retrieve the project list."))
        << sessionUi_.shownBoxes().back().text;

    ASSERT_TRUE(injectFault("action=ping&drop=1"));
    EXPECT_FALSE(ping(true));
    EXPECT_EQ(serverClock_.readings.size(), 1u) << "only the login's reading";

    ASSERT_TRUE(injectFault("clear=1"));
    EXPECT_TRUE(ping(false));
}

TEST_P(ClientDevServiceTest, FailoverReachesTheFirstBackupWithTheSameTransport) {
    const std::string closed = ClosedLocation();
    const std::string service = serviceLocation();
    EXPECT_EQ(pressLogin(closed, service), LoginButtonOutcome::SessionStarted);
    EXPECT_EQ(sessionsStarted_, 1);

    const std::string scheme = https() ? "https://" : "http://";
    std::vector<std::string> tried;
    for (const RecordedPost& post : transport().posts) {
        tried.push_back(post.address);
    }
    EXPECT_EQ(tried, (std::vector<std::string>{scheme + closed + "/vud3/dispatcher.php",
                                               scheme + service + "/vud3/dispatcher.php"}));
    EXPECT_EQ(allPosts().size(), 2u) << "no other transport was tried";
    EXPECT_FALSE(operationLogged("Switch to"));
    EXPECT_EQ(login().target().address, scheme + service + "/vud3/dispatcher.php");
    EXPECT_EQ(session_.userId(), "12");
}

TEST_P(ClientDevServiceTest, EveryServerDownEndsInNoConnection) {
    EXPECT_EQ(pressLogin(ClosedLocation(), ClosedLocation()), LoginButtonOutcome::NoConnection);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, "Cannot connect to the server. Please try again later.");
    EXPECT_EQ(sessionsStarted_, 0);

    const std::vector<RecordedPost> posts = allPosts();
    EXPECT_EQ(posts.size(), 6u) << "three servers with each transport";
    EXPECT_EQ(winInet_.posts.size(), 3u);
    for (const RecordedPost& post : posts) {
        EXPECT_TRUE(StartsWith(post.address, https() ? "https://" : "http://")) << post.address;
    }
    EXPECT_TRUE(operationLogged("Switch to"));
}

INSTANTIATE_TEST_SUITE_P(SchemesAndTransports, ClientDevServiceTest,
                         testing::Combine(testing::Bool(), testing::Values(HttpVariation::WinInet,
                                                                           HttpVariation::WinHttp)),
                         SchemeName);

// Users and projects for the refusals that the service's data makes: an optional upgrade, no
// active project, system messages at login, and projects the user has lost.
constexpr const char* kRefusalSeed = R"([user]
id = 12
name = alice@example.com
password = Pa55 w0rd!x
projects = 34

[user]
id = 20
name = olga@example.com
password = Pa55 w0rd!x
projects = 34
version = 1.7
upgradeurl = https://127.0.0.1/download/client-1.7

[user]
id = 21
name = nina@example.com
password = Pa55 w0rd!x
projects = 35

[user]
id = 22
name = sam@example.com
password = Pa55 w0rd!x
projects = 34
sysmessage_title = Service%20notice
sysmessage_body = Maintenance%20at%2022%3A00
sysmessage_shutdown = 0
new_host = 127.0.0.1:9

[user]
id = 23
name = quinn@example.com
password = Pa55 w0rd!x
projects = 34
sysmessage_title = Moved
sysmessage_body = This%20service%20has%20moved
sysmessage_shutdown = 1

[project]
id = 34
name = Web Site
canaddtask = 1

[project]
id = 35
type = harvest
name = Old
active = no

[project]
id = 36
name = Intranet

[task]
id = 5
project = 34
name = Design
)";

class ClientRefusalTest : public ClientDevServiceTest {
  protected:
    ClientRefusalTest() { seed_ = kRefusalSeed; }

    // Logs `userName` in with the login button at the service alone.
    LoginButtonOutcome pressLoginAs(const std::string& userName) {
        return pressLogin(serviceLocation(), ClosedLocation(), userName);
    }
};

TEST_P(ClientRefusalTest, OptionalUpgradeDeclinedLogsInAndAcceptedEndsTheClient) {
    const std::string offer = "optional 1.7 https://127.0.0.1/download/client-1.7";
    login().setCredentials("olga@example.com", kPassword);
    EXPECT_EQ(logIn(), LoginRequest::kLoggedIn);
    EXPECT_EQ(answered_.dialogs, std::vector<std::string>{offer});
    EXPECT_EQ(answered_.quits, 0);
    EXPECT_EQ(session_.userId(), "20");

    confirmUpgrade_ = true;
    EXPECT_EQ(logIn(), LoginRequest::kRefused);
    EXPECT_EQ(answered_.dialogs, std::vector<std::string>{offer});
    EXPECT_EQ(answered_.opened, std::vector<std::string>{"https://127.0.0.1/download/client-1.7"});
    EXPECT_EQ(answered_.quits, 1);
    EXPECT_FALSE(outcome_.message);
}

TEST_P(ClientRefusalTest, NoActiveProjectLogsOutAgain) {
    EXPECT_EQ(pressLoginAs("nina@example.com"), LoginButtonOutcome::NoActiveProject);
    ASSERT_EQ(loginProjects_.size(), 1u);
    EXPECT_FALSE(loginProjects_[0].active);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text, login_text::kNoActiveProject);
    EXPECT_EQ(boxes()[0].caption, std::string("Tembrix Client") + login_text::kErrorCaption);
    EXPECT_EQ(sessionsStarted_, 0);
    EXPECT_TRUE(loggedOut_) << "the service accepted the logout";
    EXPECT_FALSE(ping(false)) << "the session has ended at the service";
}

TEST_P(ClientRefusalTest, SystemMessageAtLoginIsShownOnce) {
    struct Case {
        const char* userName;
        const char* shown;
        LoginButtonOutcome outcome;
        int quits;
        const char* primary;  // the primary server location afterwards; none: the service's
    };
    const Case cases[] = {
        {"sam@example.com", "systemMessage Service notice|Maintenance at 22:00|0",
         LoginButtonOutcome::SessionStarted, 0, "127.0.0.1:9"},
        {"quinn@example.com", "systemMessage Moved|This service has moved|1",
         LoginButtonOutcome::LoggedInAndQuitting, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.userName);
        EXPECT_EQ(pressLoginAs(c.userName), c.outcome);
        EXPECT_EQ(std::count(shown().begin(), shown().end(), c.shown), 1)
            << ::testing::PrintToString(shown());
        EXPECT_EQ(std::count(shown().begin(), shown().end(), "quit"), c.quits);
        EXPECT_EQ(config_.read(cfg::kServerHostName),
                  c.primary != nullptr ? c.primary : serviceLocation());
        EXPECT_TRUE(login().options().sysMessageBody.empty()) << "forgotten once shown";
    }
    EXPECT_EQ(sessionsStarted_, 1);
}

// The task list of projects the service no longer has for the user: one deleted ("5"), one the
// user was removed from ("6").
TEST_P(ClientRefusalTest, LostProjectsGiveTheirDataExceptions) {
    ASSERT_EQ(logIn(), LoginRequest::kLoggedIn);
    state_.replaceList(ParseProjectList("36:native:Intranet:;99:native:Gone:", "", *codec_));
    EXPECT_FALSE(getActivity(projectContext(), 0).ok);
    EXPECT_EQ(hooks_.removed, 1);
    EXPECT_EQ(hooks_.deleted, 0);
    EXPECT_FALSE(getActivity(projectContext(), 1).ok);
    EXPECT_EQ(hooks_.removed, 1);
    EXPECT_EQ(hooks_.deleted, 1);

    const std::string shown = "Cannot retrieve the task list.\nCode: 0\n\nPlease try again later.";
    EXPECT_EQ(sessionUi_.shownBoxes(),
              (std::vector<test::ShownMessage>{{shown, "Error"}, {shown, "Error"}}));
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(state_.project(i)->tasks.empty()) << "task list unchanged";
    }
    EXPECT_TRUE(hooks_.systemMessages.empty());
}

// A system message reply ("9") to the project and task requests goes to the session's handling
// and shows no error of its own.
TEST_P(ClientRefusalTest, SystemMessageRepliesGoToTheSession) {
    ASSERT_EQ(logIn(), LoginRequest::kLoggedIn);
    const ProjectListOutcome fetched = getProjects(projectContext());
    ASSERT_TRUE(fetched.ok);
    state_.replaceList(fetched.list);
    ASSERT_TRUE(getActivity(projectContext(), 0).ok);

    ASSERT_TRUE(injectFault("action=getproject&statuscode=9&next=1"));
    const ProjectListOutcome refused = getProjects(projectContext());
    EXPECT_FALSE(refused.ok);
    EXPECT_TRUE(refused.list.empty());
    ASSERT_TRUE(injectFault("action=getactivity&statuscode=9&next=1"));
    EXPECT_FALSE(getActivity(projectContext(), 0).ok);

    ASSERT_EQ(hooks_.systemMessages.size(), 2u);
    for (const std::string& reply : hooks_.systemMessages) {
        EXPECT_EQ(FindField(reply, "statuscode"), "9") << reply;
    }
    EXPECT_TRUE(sessionUi_.shownBoxes().empty());
    ASSERT_EQ(state_.project(0)->tasks.size(), 1u) << "task list unchanged";
    EXPECT_EQ(state_.project(0)->tasks[0].name, "Design");
    EXPECT_EQ(hooks_.deleted + hooks_.removed, 0);
}

INSTANTIATE_TEST_SUITE_P(SchemesAndTransports, ClientRefusalTest,
                         testing::Combine(testing::Bool(), testing::Values(HttpVariation::WinInet,
                                                                           HttpVariation::WinHttp)),
                         SchemeName);

std::string TransportName(const testing::TestParamInfo<HttpVariation>& info) {
    return HttpVariationName(info.param);
}

// The service's self-signed certificate, with each transport.
class CertificateCheckTest : public ClientDevServiceFixture,
                             public testing::WithParamInterface<HttpVariation> {
  protected:
    void SetUp() override {
        std::string output;
        ASSERT_TRUE(startService({}, output)) << output;
    }
    HttpTransport& transport() {
        return GetParam() == HttpVariation::WinInet ? static_cast<HttpTransport&>(realWinInet_)
                                                    : realWinHttp_;
    }
};

TEST_P(CertificateCheckTest, SelfSignedCertificatePassesOnlyWithTheCheckOff) {
    HttpRequestOptions options;
    options.validateCertificate = false;
    const HttpResult unchecked = transport().post(dispatcher(true), "action=ping", options);
    EXPECT_TRUE(unchecked.ok) << unchecked.errorCode;

    options.validateCertificate = true;
    const HttpResult checked = transport().post(dispatcher(true), "action=ping", options);
    EXPECT_FALSE(checked.ok);
    EXPECT_EQ(checked.errorCode, net_error::kSecureFailure);
}

TEST_P(CertificateCheckTest, LoginWithTheCheckOnGetsNoUsableReply) {
    login().setCertificateCheck(true);
    EXPECT_EQ(login().LogIn(dispatcher(true), GetParam()).result, LoginRequest::kNoUsableReply);
    EXPECT_TRUE(operationLogged(",12175)")) << ::testing::PrintToString(operations_.items());
    EXPECT_EQ(session_.userId(), "");
}

// The service's certificate as the only authority: the checked login goes through.
TEST_P(CertificateCheckTest, LoginTrustingTheServiceCertificateSucceeds) {
    const std::string certificate = folder_ / "service.db.cert.pem";
    WinInetTransport winInet(*codec_, log_, RedactSecrets, certificate);
    WinHttpTransport winHttp(*codec_, ProxySource{}, certificate);
    LoginRequest trusting(loginServices(Transports{winInet, winHttp}));
    trusting.setCredentials(kUserName, kPassword);
    trusting.setCertificateCheck(true);
    EXPECT_EQ(trusting.LogIn(dispatcher(true), GetParam()).result, LoginRequest::kLoggedIn);
    EXPECT_EQ(session_.userId(), "12");
}

INSTANTIATE_TEST_SUITE_P(Transports, CertificateCheckTest,
                         testing::Values(HttpVariation::WinInet, HttpVariation::WinHttp),
                         TransportName);

}  // namespace
}  // namespace tx

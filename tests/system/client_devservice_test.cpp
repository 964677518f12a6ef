// The client's own request code against the development service over loopback, for each scheme
// and transport. The service checks every login token and `auth` value with its own digest code,
// so an accepted request shows that both sides compute the same digests.

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "foundation/config_keys.h"
#include "foundation/server_info.h"
#include "protocol/login_button.h"
#include "protocol/login_messages.h"
#include "protocol/login_request.h"
#include "protocol/logout_request.h"
#include "protocol/platform_error_code.h"
#include "protocol/project_list_request.h"
#include "protocol/reply_fields.h"
#include "protocol/server_ping.h"
#include "protocol/task_creation_request.h"
#include "protocol/task_list_request.h"
#include "protocol/winhttp_transport.h"
#include "protocol/wininet_transport.h"
#include "tests/support/memory_secret_store.h"
#include "tests/system/support/devservice_process.h"
#include "tests/unit/login_test_support.h"
#include "tests/unit/projects_test_support.h"
#include "tests/unit/temp_folder.h"

namespace tx {
namespace {

constexpr const char* kUserName = "alice@example.com";
constexpr const char* kPassword = "Pa55 w0rd!x";

constexpr const char* kSeed = R"([user]
id = 12
name = alice@example.com
password = Pa55 w0rd!x

[project]
id = 34
name = Web Site
description = Main site
canaddtask = 1

[task]
id = 5
project = 34
name = Design
)";

// The service's clock as the client estimates it: the wall clock until the first reading, then
// the reading carried forward. Keeps every reading.
class WallServerClock final : public ServerClockControl {
  public:
    int64_t serverNow() const override { return std::time(nullptr) + offset_; }
    void NS_SetServerReferenceTime(int64_t serverSeconds) override {
        readings.push_back(serverSeconds);
        offset_ = serverSeconds - std::time(nullptr);
    }
    std::vector<int64_t> readings;

  private:
    int64_t offset_ = 0;
};

struct SentPost {
    std::string address;
    std::string body;
};

// Passes every post on to a real transport and keeps the address and body.
class RecordingTransport final : public HttpTransport {
  public:
    explicit RecordingTransport(HttpTransport& inner) : inner_(inner) {}
    HttpVariation variation() const override { return inner_.variation(); }
    HttpResult post(const std::string& address, const std::string& narrowBody,
                    const HttpRequestOptions& options) override {
        posts.push_back({address, narrowBody});
        return inner_.post(address, narrowBody, options);
    }
    std::vector<SentPost> posts;

  private:
    HttpTransport& inner_;
};

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.rfind(prefix, 0) == 0;
}

// One service per test with a fresh database, plain HTTP and HTTPS (its self-signed certificate)
// on free loopback ports, and the client's request code wired to real transports.
class ClientDevServiceFixture {
  protected:
    ClientDevServiceFixture() { config_.open(folder_ / "config.xml", folder_ / "none.xml"); }

    // Starts the service; false (with its output in `why`) when it did not come up.
    bool startService(const std::vector<std::string>& extra, std::string& why) {
        httpPort_ = test::FreeLoopbackPort();
        httpsPort_ = test::FreeLoopbackPort();
        std::vector<std::string> arguments{
            "--http", std::to_string(httpPort_),        "--https", std::to_string(httpsPort_),
            "--seed", folder_.write("seed.ini", kSeed), "--db",    folder_ / "service.db"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        service_ = std::make_unique<test::DevServiceProcess>(
            std::string(TX_APP_FOLDER) + "txdevservice", arguments, folder_ / "output.txt");
        const bool ready = service_->waitUntilReady(httpPort_) && waitForHttps();
        why = test::ReadWholeFile(folder_ / "output.txt");
        return ready;
    }

    // The HTTPS listener may come up a moment after the plain one.
    bool waitForHttps() {
        for (int attempt = 0; attempt < 200; ++attempt) {
            if (test::ReadWholeFile(folder_ / "output.txt").find("listening https") !=
                std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    std::string dispatcher(bool https) const {
        return std::string(https ? "https" : "http") +
               "://127.0.0.1:" + std::to_string(https ? httpsPort_ : httpPort_) +
               "/vud3/dispatcher.php";
    }

    // Puts a fault in force at the service (form fields of the fault address).
    bool injectFault(const std::string& fields) {
        httplib::Client client("127.0.0.1", httpPort_);
        const auto reply =
            client.Post("/devservice/faults", fields, "application/x-www-form-urlencoded");
        return reply && reply->status == 200;
    }

    LoginServices loginServices() { return loginServices(Transports{winInet_, winHttp_}); }

    LoginServices loginServices(Transports transports) {
        return LoginServices{config_,
                             transports,
                             session_,
                             serverClock_,
                             localClock_,
                             *codec_,
                             system_,
                             log_,
                             operations_,
                             ui_,
                             DeploymentSettings{},
                             "Tembrix Client",
                             [](const std::string&) { return false; },
                             {},
                             {}};
    }

    LoginRequest& login() {
        if (!login_) {
            login_ = std::make_unique<LoginRequest>(loginServices());
            login_->setCredentials(kUserName, kPassword);
            login_->setCertificateCheck(false);
        }
        return *login_;
    }

    SessionServices sessionServices() {
        return SessionServices{Transports{winInet_, winHttp_}, session_, *codec_, log_};
    }

    ProjectRequestContext projectContext() {
        return ProjectRequestContext{sender_,     session_, [this] { return login().target(); },
                                     config_,     *codec_,  log_,
                                     projectsUi_, hooks_,   state_};
    }

    // Every post either transport made, in the order of the transports.
    std::vector<SentPost> allPosts() const {
        std::vector<SentPost> posts = winInet_.posts;
        posts.insert(posts.end(), winHttp_.posts.begin(), winHttp_.posts.end());
        return posts;
    }

    // Every log line and user operation together.
    std::vector<std::string> everythingLogged() const {
        std::vector<std::string> lines = log_.lines();
        lines.insert(lines.end(), operations_.items.begin(), operations_.items.end());
        return lines;
    }

    bool operationLogged(const std::string& needle) const {
        for (const std::string& item : operations_.items) {
            if (item.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    test::TempFolder folder_;
    test::RecordingLogger log_;
    ConfigStore config_{log_};
    std::unique_ptr<TextCodec> codec_ = std::move(MakeTextCodec().value());
    WallServerClock serverClock_;
    SessionValues session_{serverClock_, *codec_};
    SystemClock localClock_;
    test::login::FixedSystemInfo system_;
    test::login::RecordingOperations operations_;
    test::login::RecordingLoginUi ui_;
    WinInetTransport realWinInet_{*codec_, log_};
    WinHttpTransport realWinHttp_{*codec_};
    RecordingTransport winInet_{realWinInet_};
    RecordingTransport winHttp_{realWinHttp_};
    RequestSender sender_{Transports{winInet_, winHttp_}, session_, *codec_, log_};
    projtest::RecordingProjectsUi projectsUi_;
    projtest::RecordingSessionHooks hooks_;
    ProjectState state_;
    int httpPort_ = 0;
    int httpsPort_ = 0;
    std::unique_ptr<test::DevServiceProcess> service_;
    std::unique_ptr<LoginRequest> login_;
};

// (HTTPS, transport)
using Scheme = std::tuple<bool, HttpVariation>;

std::string SchemeName(const testing::TestParamInfo<Scheme>& info) {
    return std::string(std::get<0>(info.param) ? "Https" : "Http") +
           HttpVariationName(std::get<1>(info.param));
}

class ClientDevServiceTest : public ClientDevServiceFixture, public testing::TestWithParam<Scheme> {
  protected:
    void SetUp() override { start({}); }

    void start(const std::vector<std::string>& extra) {
        std::string output;
        ASSERT_TRUE(startService(extra, output)) << output;
    }

    bool https() const { return std::get<0>(GetParam()); }
    HttpVariation variation() const { return std::get<1>(GetParam()); }
    std::string address() const { return dispatcher(https()); }
    RecordingTransport& transport() {
        return variation() == HttpVariation::WinInet ? winInet_ : winHttp_;
    }

    int logIn() { return login().LogIn(address(), variation()); }

    bool ping(bool synchronise) {
        ServerPing ping(sessionServices(), serverClock_);
        int errorCode = 0;
        return ping.doPingServer(login().target().address,
                                 login().target().variation == HttpVariation::WinInet, false,
                                 synchronise, errorCode);
    }

    // The login data of the failover tests; empty locations fall back to `builtIn_`.
    LoginButtonOutcome pressLogin(const std::string& primary, const std::string& backup) {
        config_.write(cfg::kServerHostName, primary);
        config_.write(cfg::kServerAltHostName, backup);
        config_.write(cfg::kServerProtocol, https() ? "https" : "http");
        config_.write(cfg::kServerValidateCert, "0");
        config_.write(cfg::kHttpVariation, HttpVariationName(variation()));
        LoginButtonServices services{config_,
                                     secrets_,
                                     builtIn_,
                                     log_,
                                     operations_,
                                     ui_,
                                     login(),
                                     "Tembrix Client",
                                     [] { return true; },
                                     [this] { ++sessionsStarted_; },
                                     {}};
        return OnLoginButton({kUserName, kPassword, false}, services);
    }

    static std::string ClosedLocation() {
        return "127.0.0.1:" + std::to_string(test::FreeLoopbackPort());
    }

    test::MemorySecretStore secrets_;
    BuiltInServers builtIn_{ClosedLocation(), ClosedLocation(), ClosedLocation()};
    int sessionsStarted_ = 0;
};

TEST_P(ClientDevServiceTest, SessionRequestsAreAcceptedFromLoginToLogout) {
    ASSERT_EQ(logIn(), LoginRequest::kLoggedIn) << ::testing::PrintToString(ui_.events);
    EXPECT_EQ(session_.userId(), "12");
    EXPECT_EQ(session_.sessionKey().size(), 40u);
    EXPECT_EQ(serverClock_.readings.size(), 1u) << "the login reply's clock was read";
    EXPECT_TRUE(login().options().loggedIn);
    EXPECT_EQ(login().target().address, address());
    EXPECT_EQ(login().target().variation, variation());
    EXPECT_TRUE(ui_.messages.empty());

    ProjectList list;
    ASSERT_TRUE(DoGetProject(projectContext(), list));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].id, "34");
    EXPECT_EQ(list[0].name, "Web Site");
    state_.replaceList(list);

    int tokenRefresh = -1;
    ASSERT_TRUE(GetActivity(projectContext(), 0, tokenRefresh));
    ASSERT_EQ(state_.project(0)->tasks.size(), 1u);
    EXPECT_EQ(state_.project(0)->tasks[0].name, "Design");

    ASSERT_TRUE(state_.setProjectBeingEdited(0));
    std::string newId;
    ASSERT_TRUE(CreateActivity(projectContext(), "Tests, 2nd round", "Checks", newId));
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
    EXPECT_TRUE(projectsUi_.shown.empty());
    EXPECT_TRUE(hooks_.appExceptions.empty());
}

// No log line or user operation holds the password, the session key, the signing key, the login
// token or any `auth` value that travelled.
TEST_P(ClientDevServiceTest, SecretsNeverReachTheLogs) {
    ASSERT_EQ(logIn(), LoginRequest::kLoggedIn);
    const std::shared_ptr<const SessionSnapshot> values = session_.snapshot();
    ProjectList list;
    ASSERT_TRUE(DoGetProject(projectContext(), list));
    EXPECT_TRUE(ping(true));
    EXPECT_TRUE(gDoLogout(sessionServices(), login().target(), {"<activityhistory/>", ""}));

    std::vector<std::string> secrets{kPassword, values->sessionKey, values->signingKey};
    for (const SentPost& post : allPosts()) {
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
    struct Case {
        const char* what;
        const char* fault;  // none: the wrong password
        int result;
        const char* message;  // none: nothing shown
    };
    // The fault refusals carry no `servertime`, so the login reads the clock as 0: they come last.
    const Case cases[] = {
        {"wrong password", nullptr, LoginRequest::kRefused, login_text::kWrongCredentials},
        {"HTTP 500", "action=login&http_status=500", LoginRequest::kNoUsableReply, nullptr},
        {"dropped connection", "action=login&drop=1", LoginRequest::kNoUsableReply, nullptr},
        {"service busy", "action=login&statuscode=0&reason=500001", LoginRequest::kRefused,
         login_text::kServerBusy},
        {"unknown user", "action=login&statuscode=0&reason=100001", LoginRequest::kRefused,
         login_text::kWrongCredentials},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(injectFault("clear=1"));
        ui_.messages.clear();
        if (c.fault != nullptr) {
            ASSERT_TRUE(injectFault(c.fault));
        }
        login().setCredentials(kUserName, c.fault == nullptr ? "wrong" : kPassword);
        EXPECT_EQ(logIn(), c.result);
        if (c.message == nullptr) {
            EXPECT_TRUE(ui_.messages.empty());
        } else {
            ASSERT_EQ(ui_.messages.size(), 1u);
            EXPECT_EQ(ui_.messages[0].text, c.message);
        }
        EXPECT_EQ(session_.userId(), "") << "no session values set";
    }
}

TEST_P(ClientDevServiceTest, ClockTooFarOffEndsTheClient) {
    service_.reset();
    start({"--clock-offset", "3600"});
    EXPECT_EQ(logIn(), LoginRequest::kRefused);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, login_text::kClockTooFarOff);
    EXPECT_EQ(ui_.quits, 1);
    EXPECT_EQ(session_.userId(), "");
}

// Requests of a running session hit by faults fail without changing what they would set.
TEST_P(ClientDevServiceTest, SessionRequestFaultsFail) {
    ASSERT_EQ(logIn(), LoginRequest::kLoggedIn);
    ASSERT_TRUE(injectFault("action=getproject&http_status=500&next=1"));
    ProjectList list;
    EXPECT_FALSE(DoGetProject(projectContext(), list));
    EXPECT_TRUE(list.empty());
    // Only the "winhttp" transport takes an error status as a reply, which then has no status.
    EXPECT_EQ(projectsUi_.shown.size(), variation() == HttpVariation::WinHttp ? 1u : 0u);

    ASSERT_TRUE(injectFault("action=getproject&statuscode=0&reason=400101&next=1"));
    EXPECT_FALSE(DoGetProject(projectContext(), list));
    ASSERT_FALSE(projectsUi_.shown.empty());
    EXPECT_TRUE(StartsWith(projectsUi_.shown.back().text, "Cannot retrieve the project list."))
        << projectsUi_.shown.back().text;

    ASSERT_TRUE(injectFault("action=ping&drop=1"));
    EXPECT_FALSE(ping(true));
    EXPECT_EQ(serverClock_.readings.size(), 1u) << "only the login's reading";

    ASSERT_TRUE(injectFault("clear=1"));
    EXPECT_TRUE(ping(false));
}

TEST_P(ClientDevServiceTest, FailoverReachesTheFirstBackupWithTheSameTransport) {
    const std::string closed = ClosedLocation();
    const std::string service = "127.0.0.1:" + std::to_string(https() ? httpsPort_ : httpPort_);
    EXPECT_EQ(pressLogin(closed, service), LoginButtonOutcome::SessionStarted);
    EXPECT_EQ(sessionsStarted_, 1);

    const std::string scheme = https() ? "https://" : "http://";
    std::vector<std::string> tried;
    for (const SentPost& post : transport().posts) {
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
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Cannot connect to the server. Please try again later.");
    EXPECT_EQ(sessionsStarted_, 0);

    const std::vector<SentPost> posts = allPosts();
    EXPECT_EQ(posts.size(), 6u) << "three servers with each transport";
    EXPECT_EQ(winInet_.posts.size(), 3u);
    for (const SentPost& post : posts) {
        EXPECT_TRUE(StartsWith(post.address, https() ? "https://" : "http://")) << post.address;
    }
    EXPECT_TRUE(operationLogged("Switch to"));
}

INSTANTIATE_TEST_SUITE_P(SchemesAndTransports, ClientDevServiceTest,
                         testing::Combine(testing::Bool(), testing::Values(HttpVariation::WinInet,
                                                                           HttpVariation::WinHttp)),
                         SchemeName);

std::string TransportName(const testing::TestParamInfo<HttpVariation>& info) {
    return HttpVariationName(info.param);
}

// The service's self-signed certificate, with each transport.
class CertificateCheckTest : public ClientDevServiceFixture,
                             public testing::TestWithParam<HttpVariation> {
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
    EXPECT_EQ(login().LogIn(dispatcher(true), GetParam()), LoginRequest::kNoUsableReply);
    EXPECT_TRUE(operationLogged(",12175)")) << ::testing::PrintToString(operations_.items);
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
    EXPECT_EQ(trusting.LogIn(dispatcher(true), GetParam()), LoginRequest::kLoggedIn);
    EXPECT_EQ(session_.userId(), "12");
}

INSTANTIATE_TEST_SUITE_P(Transports, CertificateCheckTest,
                         testing::Values(HttpVariation::WinInet, HttpVariation::WinHttp),
                         TransportName);

}  // namespace
}  // namespace tx

#pragma once

// The client's request code wired to real transports against a development service started per
// test, over plain HTTP and HTTPS on loopback.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "devservice/httplib_config.h"
#include "engine/server_clock.h"
#include "foundation/server_info.h"
#include "protocol/login_request.h"
#include "protocol/project_list.h"
#include "protocol/project_request_context.h"
#include "protocol/reply_fields.h"
#include "protocol/request_sender.h"
#include "protocol/session_services.h"
#include "protocol/winhttp_transport.h"
#include "protocol/wininet_transport.h"
#include "tests/support/loopback_port.h"
#include "tests/support/recording_operations.h"
#include "tests/support/temp_folder.h"
#include "tests/system/support/devservice_process.h"
#include "tests/unit/login_test_support.h"
#include "tests/unit/projects_test_support.h"

namespace tx::test {

inline constexpr const char* kUserName = "alice@example.com";
inline constexpr const char* kPassword = "Pa55 w0rd!x";

inline constexpr const char* kSeed = R"([user]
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

// The client's own server clock (boot seconds until the first reading, as at a real first
// login), keeping every reading it is given.
class CountingServerClock final : public ServerClockControl {
  public:
    CountingServerClock(const Clock& clock, Logger& log) : clock_(clock, log) {}
    int64_t serverNow() const override { return clock_.serverNow(); }
    void NS_SetServerReferenceTime(int64_t serverSeconds) override {
        readings.push_back(serverSeconds);
        clock_.NS_SetServerReferenceTime(serverSeconds);
    }
    std::vector<int64_t> readings;

  private:
    ServerClock clock_;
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
            "--seed", folder_.write("seed.ini", seed_), "--db",    folder_ / "service.db"};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        service_ = std::make_unique<test::DevServiceProcess>(
            std::string(TX_APP_FOLDER) + "txdevservice", arguments, folder_ / "output.txt");
        const bool ready = service_->waitUntilReady(httpPort_);
        why = test::ReadWholeFile(folder_ / "output.txt");
        return ready;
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
                             [this](std::string_view reply) {
                                 loginProjects_ = ParseProjectList(
                                     FindField(reply, "project"),
                                     FindField(reply, "project_now_allowed"), *codec_);
                             },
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
        const std::vector<std::string> operations = operations_.items();
        lines.insert(lines.end(), operations.begin(), operations.end());
        return lines;
    }

    bool operationLogged(const std::string& needle) const {
        for (const std::string& item : operations_.items()) {
            if (item.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The seed the service starts with.
    std::string seed_ = kSeed;
    // The project list of the last accepted login reply.
    ProjectList loginProjects_;
    test::TempFolder folder_;
    test::RecordingLogger log_;
    ConfigStore config_{log_};
    std::unique_ptr<TextCodec> codec_ = std::move(MakeTextCodec().value());
    SystemClock localClock_;
    CountingServerClock serverClock_{localClock_, log_};
    SessionValues session_{serverClock_, *codec_};
    test::login::FixedSystemInfo system_;
    test::RecordingOperations operations_;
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

inline std::string SchemeName(const testing::TestParamInfo<Scheme>& info) {
    return std::string(std::get<0>(info.param) ? "Https" : "Http") +
           HttpVariationName(std::get<1>(info.param));
}

}  // namespace tx::test

#pragma once

// A client's login to a development service over real loopback HTTP, for test and benchmark
// programs that run without a test framework: the client's own login request on its real
// transports, a configuration in a folder of the caller's, and the client's own server clock.

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/server_clock.h"
#include "foundation/config_store.h"
#include "foundation/logger.h"
#include "foundation/user_operation_sink.h"
#include "platform/clock.h"
#include "platform/text_codec.h"
#include "protocol/deployment_settings.h"
#include "protocol/login_request.h"
#include "protocol/project_state.h"
#include "protocol/session_services.h"
#include "protocol/session_values.h"
#include "protocol/winhttp_transport.h"
#include "protocol/wininet_transport.h"
#include "tests/support/fixed_system_info.h"

namespace tx::test {

class DevServiceClientLogin {
  public:
    // `folder` takes the client's configuration file; `log` gets the client's log lines.
    DevServiceClientLogin(const std::string& folder, Logger& log) : log_(log) {
        config_.open(folder + "/config.xml", folder + "/none.xml");
    }
    DevServiceClientLogin(const DevServiceClientLogin&) = delete;
    DevServiceClientLogin& operator=(const DevServiceClientLogin&) = delete;

    // Logs in over plain HTTP to the service at 127.0.0.1:`port` through the WinHTTP transport.
    // The login request's result (LoginRequest::kLoggedIn when logged in).
    int logIn(int port, const std::string& userName, const std::string& password) {
        login_.setCredentials(userName, password);
        outcome_ = login_.LogIn("http://127.0.0.1:" + std::to_string(port) + "/vud3/dispatcher.php",
                                HttpVariation::WinHttp);
        return outcome_.result;
    }

    SessionServices services() { return SessionServices{transports(), session_, *codec_, log_}; }
    std::string userId() const { return session_.userId(); }
    RequestTarget target() const { return login_.target(); }
    const ServerTimeSource& serverClock() const { return serverClock_; }
    const TextCodec& codec() const { return *codec_; }
    std::string sessionKey() const { return session_.sessionKey(); }
    ProjectState& projects() { return projects_; }
    UserOperationSink& operations() { return operations_; }
    // What the login came to and would show the user, for a failure's report.
    const LoginOutcome& outcome() const { return outcome_; }

  private:
    class IgnoredOperations final : public UserOperationSink {
      public:
        void addUserOperation(const std::string&, const std::string&) override {}
    };

    static std::unique_ptr<TextCodec> MakeCodec() {
        Result<std::unique_ptr<TextCodec>> made = MakeTextCodec();
        if (!made) {
            throw std::runtime_error("no text codec: " + made.message());
        }
        return std::move(made).value();
    }

    Transports transports() { return Transports{winInet_, winHttp_}; }

    LoginServices loginServices() {
        return LoginServices{config_,
                             transports(),
                             session_,
                             serverClock_,
                             localClock_,
                             *codec_,
                             system_,
                             log_,
                             operations_,
                             DeploymentSettings{},
                             "Tembrix Client",
                             [](const std::string&) { return false; },
                             [](bool) {},
                             [](std::string_view) {},
                             [](const std::string&) {}};
    }

    Logger& log_;
    std::unique_ptr<TextCodec> codec_ = MakeCodec();
    ConfigStore config_{log_};
    SystemClock localClock_;
    ServerClock serverClock_{localClock_, log_};
    SessionValues session_{serverClock_, *codec_};
    FixedSystemInfo system_;
    LoginOutcome outcome_;
    IgnoredOperations operations_;
    ProjectState projects_;
    WinInetTransport winInet_{*codec_, log_};
    WinHttpTransport winHttp_{*codec_};
    LoginRequest login_{loginServices()};
};

}  // namespace tx::test

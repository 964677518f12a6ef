#pragma once

// The client's session wired to real transports against a development service started per test,
// over plain HTTP and HTTPS on loopback.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "devservice/httplib_config.h"
#include "engine/server_clock.h"
#include "platform/clock.h"
#include "protocol/winhttp_transport.h"
#include "protocol/wininet_transport.h"
#include "tests/support/client_session.h"
#include "tests/support/loopback_port.h"
#include "tests/support/session_test.h"
#include "tests/support/temp_folder.h"
#include "tests/system/support/devservice_process.h"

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

// One service per test with a fresh database, plain HTTP and HTTPS (its self-signed certificate)
// on free loopback ports, and the client's session wired to real transports. Every test ends
// with the scan of the logs for the session's secrets.
class ClientDevServiceFixture
    : public SessionTest<ClientSession<CountingServerClock, SystemClock>> {
  protected:
    ClientDevServiceFixture() {
        winInet_.passOnTo(realWinInet_);
        winHttp_.passOnTo(realWinHttp_);
        pingAnswers_ = false;
        useCredentials(kUserName, kPassword);
        login_.setCertificateCheck(false);
    }

    // Starts the service; false (with its output in `why`) when it did not come up.
    bool startService(const std::vector<std::string>& extra, std::string& why) {
        httpPort_ = test::FreeLoopbackPort();
        httpsPort_ = test::FreeLoopbackPort();
        std::string seed = seed_;
        for (size_t at = seed.find(kHttpsPortMark); at != std::string::npos;
             at = seed.find(kHttpsPortMark, at)) {
            seed.replace(at, kHttpsPortMark.size(), std::to_string(httpsPort_));
        }
        std::vector<std::string> arguments{
            "--http", std::to_string(httpPort_),       "--https", std::to_string(httpsPort_),
            "--seed", folder_.write("seed.ini", seed), "--db",    folder_ / "service.db"};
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

    // Stands in the seed for the service's HTTPS port, which is chosen when it starts.
    static constexpr std::string_view kHttpsPortMark = "{https_port}";
    // The seed the service starts with.
    std::string seed_ = kSeed;
    WinInetTransport realWinInet_{*codec_, log_};
    WinHttpTransport realWinHttp_{*codec_};
    int httpPort_ = 0;
    int httpsPort_ = 0;
    std::unique_ptr<test::DevServiceProcess> service_;
};

// (HTTPS, transport)
using Scheme = std::tuple<bool, HttpVariation>;

inline std::string SchemeName(const testing::TestParamInfo<Scheme>& info) {
    return std::string(std::get<0>(info.param) ? "Https" : "Http") +
           HttpVariationName(std::get<1>(info.param));
}

}  // namespace tx::test

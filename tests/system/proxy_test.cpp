// Both transports through a real proxy that asks for basic authentication: "winhttp" with the
// configured proxy settings, "wininet" with the proxy the environment names.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "protocol/winhttp_transport.h"
#include "protocol/wininet_transport.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/recording_logger.h"
#include "tests/support/squid_proxy.h"

namespace tx {
namespace {

constexpr const char* kUser = "worker";
constexpr const char* kPassword = "pr0xy pass";

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class ProxyTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!test::SquidProxy::installed()) {
            GTEST_SKIP() << "squid is not installed: run the tests through scripts/test.sh";
        }
        ASSERT_TRUE(proxy_.start()) << "squid did not start";
        server_.routes().Post("/vud3/dispatcher.php", [this](const httplib::Request& request,
                                                             httplib::Response& response) {
            viaProxy_ = request.has_header("Via");
            response.set_content("statuscode=1&echo=" + request.body, "text/plain");
        });
        ASSERT_TRUE(server_.start());
        codec_ = std::move(MakeTextCodec()).value();
    }

    ProxySettings settings(const std::string& password) const {
        ProxySettings proxy;
        proxy.hostAndPort = proxy_.hostAndPort();
        proxy.userName = kUser;
        proxy.password = password;
        return proxy;
    }

    test::SquidProxy proxy_{kUser, kPassword};
    std::atomic<bool> viaProxy_ = false;  // the last request came through the proxy
    test::LoopbackHttpServer server_;
    std::unique_ptr<TextCodec> codec_;
    test::RecordingLogger log_;
};

TEST_F(ProxyTest, WinHttpGoesThroughTheConfiguredProxyWithItsPassword) {
    WinHttpTransport transport(*codec_, [&] { return settings(kPassword); });
    const HttpResult result =
        transport.post(server_.address("/vud3/dispatcher.php"), "action=ping", {});
    ASSERT_TRUE(result.ok) << "error " << result.errorCode;
    EXPECT_EQ(result.httpStatus, 200);
    EXPECT_EQ(result.reply, "statuscode=1&echo=action=ping");
    EXPECT_TRUE(viaProxy_) << "the request went around the proxy";
}

TEST_F(ProxyTest, WinHttpWithAWrongProxyPasswordNeverReachesTheServer) {
    WinHttpTransport transport(*codec_, [&] { return settings("wrong"); });
    const HttpResult result =
        transport.post(server_.address("/vud3/dispatcher.php"), "action=ping", {});
    EXPECT_EQ(result.httpStatus, 407) << "the proxy asks for authentication";
    EXPECT_EQ(result.reply.find("statuscode=1"), std::string::npos);
}

TEST_F(ProxyTest, WinInetUsesTheProxyTheEnvironmentNames) {
    const ScopedEnv noProxy("no_proxy", std::nullopt);
    const ScopedEnv noProxyUpper("NO_PROXY", std::nullopt);
    const ScopedEnv proxy("http_proxy",
                          "http://" + std::string(kUser) + ":pr0xy%20pass@" + proxy_.hostAndPort());
    WinInetTransport transport(*codec_, log_);
    const HttpResult result =
        transport.post(server_.address("/vud3/dispatcher.php"), "action=ping", {});
    ASSERT_TRUE(result.ok) << "error " << result.errorCode << " status " << result.httpStatus;
    EXPECT_EQ(result.reply, "statuscode=1&echo=action=ping");
    EXPECT_TRUE(viaProxy_) << "the request went around the proxy";
}

TEST_F(ProxyTest, WinInetWithAWrongEnvironmentPasswordFails) {
    const ScopedEnv noProxy("no_proxy", std::nullopt);
    const ScopedEnv noProxyUpper("NO_PROXY", std::nullopt);
    const ScopedEnv proxy("http_proxy",
                          "http://" + std::string(kUser) + ":wrong@" + proxy_.hostAndPort());
    WinInetTransport transport(*codec_, log_);
    const HttpResult result =
        transport.post(server_.address("/vud3/dispatcher.php"), "action=ping", {});
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.httpStatus, 407);
    EXPECT_TRUE(result.reply.empty());
}

}  // namespace
}  // namespace tx

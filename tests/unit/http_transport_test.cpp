#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/linux/unique_fd.h"
#include "platform/text_codec.h"
#include "protocol/platform_error_code.h"
#include "protocol/winhttp_transport.h"
#include "protocol/wininet_transport.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using test::LoopbackHttpServer;

// What the server saw of the last request.
struct Seen {
    std::string path;
    std::string userAgent;
    std::string contentType;
    std::string contentLength;
    std::string proxyAuthorization;
    std::string body;
    int hits = 0;
};

const std::string kUtf8Cafe = "caf\xC3\xA9";

class HttpTransportTest : public testing::Test {
  protected:
    void SetUp() override {
        auto made = MakeTextCodec();
        ASSERT_TRUE(made.isOk()) << made.message();
        codec_ = std::move(made).value();
        wininet_ = std::make_unique<WinInetTransport>(*codec_, log_);
        winhttp_ = std::make_unique<WinHttpTransport>(*codec_, [this] { return proxy_; });
        serve(plain_);
        ASSERT_TRUE(plain_.start());
    }

    void TearDown() override {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        released_changed_.notify_all();
        plain_.stop();
    }

    void serve(LoopbackHttpServer& server) {
        httplib::Server& routes = server.routes();
        routes.Post("/echo", [this](const httplib::Request& request, httplib::Response& response) {
            record(request);
            response.set_content("hello", "text/plain");
        });
        routes.Post("/status500",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        record(request);
                        response.status = 500;
                        response.set_content("server trouble", "text/plain");
                    });
        routes.Post("/slow", [this](const httplib::Request&, httplib::Response& response) {
            std::unique_lock lock(mutex_);
            released_changed_.wait_for(lock, std::chrono::seconds(30),
                                       [this] { return released_; });
            response.set_content("late", "text/plain");
        });
        routes.Post("/utf8", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kUtf8Cafe, "text/plain; charset=UTF-8");
        });
        routes.Post("/cp1252", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("caf\xE9", "text/plain; charset=windows-1252");
        });
        routes.Post("/secret", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("statuscode=1&token=abc123&sessionkey=k1", "text/plain");
        });
        routes.Post("/moved", [this](const httplib::Request&, httplib::Response& response) {
            response.set_redirect(redirectTarget_, 307);
        });
        routes.Post(R"(http://dispatcher\.invalid/echo)",
                    [this](const httplib::Request& request, httplib::Response& response) {
                        record(request);
                        response.set_content("through the proxy", "text/plain");
                    });
    }

    void record(const httplib::Request& request) {
        std::lock_guard lock(mutex_);
        seen_.path = request.path;
        seen_.userAgent = request.get_header_value("User-Agent");
        seen_.contentType = request.get_header_value("Content-Type");
        seen_.contentLength = request.get_header_value("Content-Length");
        seen_.proxyAuthorization = request.get_header_value("Proxy-Authorization");
        seen_.body = request.body;
        ++seen_.hits;
    }

    Seen seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    std::vector<HttpTransport*> transports() { return {wininet_.get(), winhttp_.get()}; }

    std::unique_ptr<TextCodec> codec_;
    test::RecordingLogger log_;
    ProxySettings proxy_;
    std::unique_ptr<WinInetTransport> wininet_;
    std::unique_ptr<WinHttpTransport> winhttp_;
    LoopbackHttpServer plain_;
    std::string redirectTarget_;

    std::mutex mutex_;
    std::condition_variable released_changed_;
    bool released_ = false;
    Seen seen_;
};

const char* Name(const HttpTransport* transport) {
    return HttpVariationName(transport->variation());
}

TEST_F(HttpTransportTest, EachTransportPostsTheBodyWithItsOwnUserAgent) {
    const std::pair<HttpTransport*, std::string> cases[] = {
        {wininet_.get(), "Tembrix Client (Windows)"},
        {winhttp_.get(), "WinHttpClient"},
    };
    const std::string body = "action=ping&userid=7&name=caf\xE9";
    for (const auto& [transport, userAgent] : cases) {
        const HttpResult result = transport->post(plain_.address("/echo"), body, {});
        EXPECT_TRUE(result.ok) << Name(transport);
        EXPECT_EQ(result.httpStatus, 200);
        EXPECT_EQ(result.errorCode, 0);
        EXPECT_EQ(result.reply, "hello");
        const Seen request = seen();
        EXPECT_EQ(request.userAgent, userAgent);
        EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(request.contentLength, std::to_string(body.size()));
        EXPECT_EQ(request.body, body) << "the narrow bytes go out unchanged";
    }
}

TEST_F(HttpTransportTest, OnlyWinHttpTakesAnErrorStatusAsAReply) {
    const HttpResult wininet = wininet_->post(plain_.address("/status500"), "a=1", {});
    EXPECT_FALSE(wininet.ok);
    EXPECT_EQ(wininet.httpStatus, 500);
    EXPECT_EQ(wininet.reply, "");

    const HttpResult winhttp = winhttp_->post(plain_.address("/status500"), "a=1", {});
    EXPECT_TRUE(winhttp.ok);
    EXPECT_EQ(winhttp.httpStatus, 500);
    EXPECT_EQ(winhttp.reply, "server trouble");
}

TEST_F(HttpTransportTest, ClosedPortCannotConnect) {
    // A bound socket that does not listen refuses every connection.
    UniqueFd socket(::socket(AF_INET, SOCK_STREAM, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length), 0);
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/vud3/dispatcher.php";

    for (HttpTransport* transport : transports()) {
        const HttpResult result = transport->post(closed, "a=1", {});
        EXPECT_FALSE(result.ok) << Name(transport);
        EXPECT_EQ(result.errorCode, net_error::kCannotConnect) << Name(transport);
        EXPECT_EQ(result.httpStatus, 0);
    }
    EXPECT_TRUE(log_.contains("trace|SendHttpPostUsingWinInetEx|CInternetException: "));
    EXPECT_TRUE(
        log_.contains("trace|SendHttpPostUsingWinInetEx|\nError 12029 has occurred while "
                      "HttpSendRequest"));
    EXPECT_TRUE(log_.contains(
        "debug|SendHttpPostUsingWinInetEx (WinInet)|Return value 0 (nHttpStatus=0)(Time used: "));
}

TEST_F(HttpTransportTest, ServerSlowerThanTheTimeOutGivesTheTimeOutCode) {
    HttpRequestOptions options;
    options.sendTimeoutMs = 1000;
    options.receiveTimeoutMs = 1000;
    for (HttpTransport* transport : transports()) {
        // An empty body: bytes sent count as progress in libcurl's stall measure for a while.
        const HttpResult result = transport->post(plain_.address("/slow"), "", options);
        EXPECT_FALSE(result.ok) << Name(transport);
        EXPECT_EQ(result.errorCode, net_error::kTimeout) << Name(transport);
        EXPECT_EQ(result.reply, "");
    }
}

TEST_F(HttpTransportTest, RepliesAreDecodedByTheirCharset) {
    struct Case {
        HttpTransport* transport;
        std::string path;
    };
    const Case cases[] = {
        {winhttp_.get(), "/utf8"},
        {winhttp_.get(), "/cp1252"},
        {wininet_.get(), "/cp1252"},  // always widened from the code page
    };
    for (const Case& c : cases) {
        const HttpResult result = c.transport->post(plain_.address(c.path), "a=1", {});
        EXPECT_EQ(result.reply, kUtf8Cafe) << Name(c.transport) << " " << c.path;
    }
}

TEST_F(HttpTransportTest, WinInetLogsTheExchangeWithSecretsHidden) {
    const std::string address = plain_.address("/secret");
    ASSERT_TRUE(wininet_->post(address, "a=1", {}).ok);
    const auto lines = log_.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "debug|SendHttpPostUsingWinInetEx (WinInet)|Sending request to " + address);
    EXPECT_EQ(lines[1], "debug|HttpUsingWinInet|Received: statuscode=1&token=***&sessionkey=***");
    EXPECT_EQ(lines[2].rfind("debug|SendHttpPostUsingWinInetEx (WinInet)|Return value 1 "
                             "(nHttpStatus=200)(Time used: ",
                             0),
              0u)
        << lines[2];
}

TEST_F(HttpTransportTest, RedirectsWithinTheSchemeAreFollowedWithTheBody) {
    redirectTarget_ = plain_.address("/echo");
    for (HttpTransport* transport : transports()) {
        const HttpResult result = transport->post(plain_.address("/moved"), "a=1", {});
        EXPECT_TRUE(result.ok) << Name(transport);
        EXPECT_EQ(result.reply, "hello");
        EXPECT_EQ(seen().body, "a=1");
    }
}

TEST_F(HttpTransportTest, WinHttpSendsThroughTheConfiguredProxyWithItsCredentials) {
    const struct {
        const char* userName;
        const char* password;
        const char* authorization;
    } cases[] = {
        {"proxyuser", "secret", "Basic cHJveHl1c2VyOnNlY3JldA=="},
        {"", "secret", "Basic OnNlY3JldA=="},
        {"proxyuser", "", "Basic cHJveHl1c2VyOg=="},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.userName) + ":" + c.password);
        proxy_ = {"127.0.0.1:" + std::to_string(plain_.port()), c.userName, c.password};
        const HttpResult result = winhttp_->post("http://dispatcher.invalid/echo", "a=1", {});
        EXPECT_TRUE(result.ok) << result.errorCode;
        EXPECT_EQ(result.reply, "through the proxy");
        EXPECT_EQ(seen().proxyAuthorization, c.authorization);
    }
}

TEST_F(HttpTransportTest, AddressWithoutSchemeNeverGoesOutInPlainText) {
    const std::string bare = "127.0.0.1:" + std::to_string(plain_.port()) + "/echo";
    HttpRequestOptions unchecked;
    unchecked.validateCertificate = false;
    for (HttpTransport* transport : transports()) {
        EXPECT_FALSE(transport->post(bare, "a=1", unchecked).ok) << Name(transport);
    }
    EXPECT_EQ(seen().hits, 0);
}

class HttpsTransportTest : public HttpTransportTest {
  protected:
    void SetUp() override {
        HttpTransportTest::SetUp();
        test::SelfSignedCertificate certificate;
        ASSERT_TRUE(test::MakeSelfSignedCertificate(folder_, certificate));
        secure_ = std::make_unique<LoopbackHttpServer>(certificate.certificate, certificate.key);
        serve(*secure_);
        ASSERT_TRUE(secure_->start());
    }
    void TearDown() override {
        HttpTransportTest::TearDown();
        secure_.reset();
    }

    test::TempFolder folder_;
    std::unique_ptr<LoopbackHttpServer> secure_;
};

TEST_F(HttpsTransportTest, SelfSignedCertificatePassesOnlyWithTheCheckOff) {
    HttpRequestOptions checked;
    HttpRequestOptions unchecked;
    unchecked.validateCertificate = false;
    for (HttpTransport* transport : transports()) {
        const HttpResult refused = transport->post(secure_->address("/echo"), "a=1", checked);
        EXPECT_FALSE(refused.ok) << Name(transport);
        EXPECT_EQ(refused.errorCode, net_error::kSecureFailure) << Name(transport);

        const HttpResult accepted = transport->post(secure_->address("/echo"), "a=1", unchecked);
        EXPECT_TRUE(accepted.ok) << Name(transport);
        EXPECT_EQ(accepted.reply, "hello");
    }
}

TEST_F(HttpsTransportTest, RedirectFromHttpsToHttpIsRefused) {
    redirectTarget_ = plain_.address("/echo");
    HttpRequestOptions unchecked;
    unchecked.validateCertificate = false;
    for (HttpTransport* transport : transports()) {
        const HttpResult result = transport->post(secure_->address("/moved"), "a=1", unchecked);
        EXPECT_FALSE(result.ok) << Name(transport);
        EXPECT_NE(result.errorCode, 0);
    }
    EXPECT_EQ(seen().hits, 0) << "nothing reached the plain server";
}

TEST(DecodeResponseBodyTest, Utf8OnlyWhenNamedAndWellFormed) {
    auto made = MakeTextCodec();
    ASSERT_TRUE(made.isOk());
    struct Case {
        std::string body;
        std::string contentType;
        std::string expected;
    };
    const Case cases[] = {
        {kUtf8Cafe, "text/plain; charset=UTF-8", kUtf8Cafe},
        {kUtf8Cafe, "text/html;charset=\"utf-8\"", kUtf8Cafe},
        {kUtf8Cafe, "text/plain; charset=utf-8; format=flowed", kUtf8Cafe},
        {"caf\xE9", "text/plain; charset=utf-8", kUtf8Cafe},  // ill-formed: the code page
        {kUtf8Cafe, "text/plain", "caf\xC3\x83\xC2\xA9"},     // no charset: the code page
        {"plain", "", "plain"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeResponseBody(c.body, c.contentType, **made), c.expected) << c.contentType;
    }
}

}  // namespace
}  // namespace tx

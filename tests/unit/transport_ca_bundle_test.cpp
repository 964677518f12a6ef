// The transports' own certificate authorities: a PEM file that replaces the system's.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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

// An HTTPS server with a self-signed certificate, and another certificate that did not sign it.
class TransportCaBundleTest : public testing::Test {
  protected:
    void SetUp() override {
        auto made = MakeTextCodec();
        ASSERT_TRUE(made.isOk()) << made.message();
        codec_ = std::move(made).value();
        ASSERT_TRUE(test::MakeSelfSignedCertificate(serverFolder_, served_));
        ASSERT_TRUE(test::MakeSelfSignedCertificate(otherFolder_, other_));
        server_ = std::make_unique<LoopbackHttpServer>(served_.certificate, served_.key);
        server_->routes().Post("/echo", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("hello", "text/plain");
        });
        ASSERT_TRUE(server_->start());
    }

    // Both transports with `caBundle`.
    std::vector<std::unique_ptr<HttpTransport>> transports(const std::string& caBundle) {
        std::vector<std::unique_ptr<HttpTransport>> made;
        made.push_back(std::make_unique<WinInetTransport>(*codec_, log_, RedactSecrets, caBundle));
        made.push_back(std::make_unique<WinHttpTransport>(*codec_, ProxySource{}, caBundle));
        return made;
    }

    std::unique_ptr<TextCodec> codec_;
    test::RecordingLogger log_;
    test::TempFolder serverFolder_;
    test::TempFolder otherFolder_;
    test::SelfSignedCertificate served_;
    test::SelfSignedCertificate other_;
    std::unique_ptr<LoopbackHttpServer> server_;
};

TEST_F(TransportCaBundleTest, CheckedCertificateMustComeFromTheBundle) {
    struct Case {
        const char* what;
        std::string caBundle;
        bool accepted;
    };
    const Case cases[] = {
        {"the server's own certificate", served_.certificate, true},
        {"an unrelated certificate", other_.certificate, false},
        {"the system's authorities", "", false},
    };
    for (const Case& c : cases) {
        for (const auto& transport : transports(c.caBundle)) {
            SCOPED_TRACE(std::string(c.what) + " " + HttpVariationName(transport->variation()));
            const HttpResult result = transport->post(server_->address("/echo"), "a=1", {});
            EXPECT_EQ(result.ok, c.accepted);
            EXPECT_EQ(result.errorCode, c.accepted ? 0 : net_error::kSecureFailure);
        }
    }
}

TEST_F(TransportCaBundleTest, UncheckedCertificateIgnoresTheBundle) {
    HttpRequestOptions unchecked;
    unchecked.validateCertificate = false;
    for (const auto& transport : transports(other_.certificate)) {
        const HttpResult result = transport->post(server_->address("/echo"), "a=1", unchecked);
        EXPECT_TRUE(result.ok) << HttpVariationName(transport->variation());
        EXPECT_EQ(result.reply, "hello");
    }
}

}  // namespace
}  // namespace tx

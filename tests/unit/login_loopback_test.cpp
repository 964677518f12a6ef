#include <gtest/gtest.h>

#include "protocol/login_request.h"
#include "protocol/wininet_transport.h"
#include "tests/support/login_session.h"
#include "tests/support/loopback_http_server.h"

namespace tx {
namespace {

// A service that checks the login token the way the real one does and accepts it.
TEST(LoginLoopbackTest, ServiceVerifiesTheTokenAndTheSessionIsSigned) {
    test::LoopbackHttpServer server;
    std::string received;
    server.routes().Post(
        "/vud3/dispatcher.php", [&](const httplib::Request& request, httplib::Response& response) {
            received = request.body;
            const std::string time = request.get_param_value("mytime");
            const std::string expected = test::ReferenceHmacHex(
                "p\xE4ss+jane",
                "[signin]" + time + "+jane%40example%2Ecom+p\xE4ss+" + time + "[signin]");
            const bool valid = request.get_param_value("token") == expected;
            response.set_content(valid ? "statuscode=1&servertime=1790000900&userid=5&sessionkey="
                                         "abcdefghijabcdefghijabcdefghijabcdefghij"
                                       : "statuscode=0&reason=1",
                                 "text/plain");
        });
    ASSERT_TRUE(server.start());

    test::LoginSession h;
    WinInetTransport winInet(*h.codec_, h.log_);
    h.winInet_.passOnTo(winInet);
    h.useCredentials("jane@example.com", "p\xC3\xA4ss");
    LoginRequest& login = h.login();
    login.setCertificateCheck(true);

    EXPECT_EQ(login.LogIn(server.address("/vud3/dispatcher.php"), HttpVariation::WinInet).result,
              1);
    EXPECT_NE(received.find("&username=jane%40example%2Ecom&"), std::string::npos);
    EXPECT_EQ(h.serverClock_.readings(), std::vector<int64_t>{1790000900});
    EXPECT_EQ(h.session_.userId(), "5");
    EXPECT_EQ(h.session_.snapshot()->signingKey,
              test::ReferenceHmacHex("p\xE4ss+jane",
                                     "[signin]abcdefghijabcdefghijabcdefghijabcdefghij[signin]"));
    h.expectNoSecretLogged();
}

}  // namespace
}  // namespace tx

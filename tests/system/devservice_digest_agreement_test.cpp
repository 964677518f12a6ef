// The service's login digests against the client's: both sides must derive the same token and
// the same session signing key from the same inputs, including narrowed non-ASCII text.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devservice/login_digests.h"
#include "devservice/request_signing.h"
#include "platform/text_codec.h"
#include "protocol/login_token.h"
#include "protocol/session_signing_key.h"
#include "protocol/signing_texts.h"
#include "protocol/web_page_token.h"

namespace tx {
namespace {

struct Login {
    const char* what;
    std::string userName;
    std::string password;
};

const Login kLogins[] = {
    {"plain", "alice@example.com", "s3cret"},
    {"at sign first", "@alice", "pw"},
    {"no at sign", "bob.smith", "p+w&=x"},
    {"accented password", "chloé@example.com", "naïve€"},
    {"character without a single-byte form", "zoë", "пароль"},
};

class DigestAgreementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Result<std::unique_ptr<TextCodec>> made = MakeTextCodec();
        ASSERT_TRUE(made) << made.message();
        codec_ = std::move(made).value();
        deployment_.loginMarker = "[abcdef]";
        deployment_.phrasePrefix = "0123456789";
        service_.loginMarker = deployment_.loginMarker;
        service_.phrasePrefix = deployment_.phrasePrefix;
    }

    std::unique_ptr<TextCodec> codec_;
    DeploymentSettings deployment_;
    dev::ServiceSettings service_;
};

TEST_F(DigestAgreementTest, LoginTokenAndSigningKeysMatchTheClient) {
    const std::string sessionKey = "0123456789abcdef0123456789abcdef01234567";
    for (const Login& login : kLogins) {
        SCOPED_TRACE(login.what);
        const Result<std::string> token =
            LoginToken(deployment_, "1700000000", login.userName, login.password, *codec_);
        ASSERT_TRUE(token) << token.message();
        EXPECT_EQ(dev::ExpectedLoginToken(service_, login.userName, login.password, "1700000000"),
                  token.value());

        for (const char* method : {"token", "gphrase"}) {
            for (const bool simple : {false, true}) {
                const Result<std::string> client = DeriveSessionSigningKey(
                    deployment_, {sessionKey, method, simple, login.userName, login.password},
                    *codec_);
                ASSERT_TRUE(client) << client.message();
                EXPECT_EQ(dev::SessionSigningKey(service_, {sessionKey, method, simple,
                                                            login.userName, login.password}),
                          client.value())
                    << method << (simple ? " simple" : "");
            }
        }
    }
}

// The web page token the client makes is the one the service expects, for names that the service
// must narrow as the client does.
TEST_F(DigestAgreementTest, WebPageTokenMatchesTheClient) {
    const std::string signingKey = "0123456789abcdef0123456789abcdef01234567";
    for (const Login& login : kLogins) {
        SCOPED_TRACE(login.what);
        const Result<WebPageToken> client = MakeWebPageToken(1700000000, deployment_.loginMarker,
                                                             login.userName, signingKey, *codec_);
        ASSERT_TRUE(client) << client.message();
        EXPECT_TRUE(dev::AuthMatches(
            client->token, dev::PageTokenText(service_, login.userName, client->timestamp),
            signingKey));
    }
}

TEST(DevServiceSigningTextTest, BodySectionMatchesTheClient) {
    const std::string body =
        "action=getactivity&type=windows&userid=12&projectid=34&mytime=1700000000&auth=ab"
        "&fetch_thirdparty=0";
    const std::optional<std::string> service =
        dev::SigningTextFor("getactivity", dev::FormBody(body));
    ASSERT_TRUE(service);
    EXPECT_EQ(*service, BodySectionSigningText(body));
    EXPECT_EQ(*service, "userid=12&projectid=34&mytime=1700000000");
}

}  // namespace
}  // namespace tx

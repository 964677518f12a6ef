#include <gtest/gtest.h>

#include "protocol/login_token.h"
#include "protocol/session_signing_key.h"
#include "tests/support/login_session.h"

namespace tx {
namespace {

constexpr const char* kUser = "jane.doe@example.com";
constexpr const char* kPassword = "S3cret!pw";
constexpr const char* kMyTime = "1790000123";
// The percent-encoded user part and user name, written out by hand.
constexpr const char* kKey = "S3cret!pw+jane%2Edoe";
constexpr const char* kTokenText =
    "[signin]1790000123+jane%2Edoe%40example%2Ecom+S3cret!pw+1790000123[signin]";
constexpr const char* kSessionKey = "0123456789abcdefghijABCDEFGHIJ0123456789";

class LoginDigestTest : public testing::Test {
  protected:
    std::unique_ptr<TextCodec> codec_ = std::move(MakeTextCodec().value());
    DeploymentSettings settings_;
};

TEST_F(LoginDigestTest, UserPartIsTheTextBeforeAnAtSignAfterTheFirstCharacter) {
    const struct {
        const char* name;
        const char* part;
    } cases[] = {{"jane@example.com", "jane"},
                 {"@jane", "@jane"},
                 {"jane", "jane"},
                 {"a@b@c", "a"},
                 {"j@", "j"}};
    for (const auto& c : cases) {
        EXPECT_EQ(UserPart(c.name), c.part) << c.name;
    }
}

TEST_F(LoginDigestTest, TokenIsHmacOfMarkedTextKeyedWithPasswordAndUserPart) {
    EXPECT_EQ(LoginDigestKey(kPassword, kUser), kKey);
    EXPECT_EQ(LoginTokenText(settings_, kMyTime, kUser, kPassword), kTokenText);
    const Result<std::string> token = LoginToken(settings_, kMyTime, kUser, kPassword, *codec_);
    ASSERT_TRUE(token);
    EXPECT_EQ(*token, test::ReferenceHmacHex(kKey, kTokenText));
}

TEST_F(LoginDigestTest, TokenDigestsTheNarrowPasswordAndTheUtf8EncodedName) {
    const Result<std::string> token =
        LoginToken(settings_, "5", "Zo\xC3\xAB", "p\xC3\xA4ss", *codec_);
    ASSERT_TRUE(token);
    EXPECT_EQ(*token,
              test::ReferenceHmacHex("p\xE4ss+Zo%C3%AB", "[signin]5+Zo%C3%AB+p\xE4ss+5[signin]"));
}

TEST_F(LoginDigestTest, Md5ModeReplacesThePasswordOnlyForExactlyMd5) {
    const Result<std::string> md5 = PasswordForDigest(kPassword, "md5", *codec_);
    ASSERT_TRUE(md5);
    EXPECT_EQ(*md5, test::ReferenceMd5Hex(kPassword));
    EXPECT_EQ(PasswordForDigest(kPassword, "MD5", *codec_).value(), kPassword);
    EXPECT_EQ(PasswordForDigest(kPassword, "", *codec_).value(), kPassword);
}

TEST_F(LoginDigestTest, MarkerComesFromTheDeploymentSettings) {
    DeploymentSettings other;
    other.loginMarker = "[custom]";
    EXPECT_EQ(LoginTokenText(other, "1", "a", "b"), "[custom]1+a+b+1[custom]");
}

TEST_F(LoginDigestTest, SigningKeyInEachMode) {
    const std::string marked = std::string("[signin]") + kSessionKey + "[signin]";
    const struct {
        const char* authMethod;
        bool simple;
        std::string expected;
    } cases[] = {
        {"token", false, test::ReferenceHmacHex(kKey, marked)},
        {"", false, test::ReferenceHmacHex(kKey, marked)},
        {"other", false, test::ReferenceHmacHex(kKey, marked)},
        {"gphrase", false, test::ReferenceHmacHex("tmbxphrase+jane.doe", marked)},
        {"gphrase", true, "9876543210JIHGFEDCBAjihgfedcba9876543210"},
        {"token", true, "9876543210JIHGFEDCBAjihgfedcba9876543210"},
    };
    for (const auto& c : cases) {
        const Result<std::string> key = DeriveSessionSigningKey(
            settings_, {kSessionKey, c.authMethod, c.simple, kUser, kPassword}, *codec_);
        ASSERT_TRUE(key);
        EXPECT_EQ(*key, c.expected) << c.authMethod << " simple=" << c.simple;
    }
}

TEST_F(LoginDigestTest, ReversingKeepsMultiByteCharactersWhole) {
    EXPECT_EQ(ReversedCharacters("ab\xC3\xA9z"),
              "z\xC3\xA9"
              "ba");
    EXPECT_EQ(ReversedCharacters(""), "");
}

TEST_F(LoginDigestTest, TestInstallationIsRecognisedInsideTheAddress) {
    EXPECT_TRUE(IsTestInstallation(settings_, "https://test.tembrix.invalid/vud3/dispatcher.php"));
    EXPECT_FALSE(IsTestInstallation(settings_, test::kPrimary));
    DeploymentSettings none;
    none.testInstallationHost.clear();
    EXPECT_FALSE(IsTestInstallation(none, test::kPrimary));
}

}  // namespace
}  // namespace tx

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "protocol/request_fields.h"
#include "protocol/scramble_request.h"
#include "protocol/session_values.h"
#include "protocol/signing_texts.h"
#include "protocol/status_code.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/reference_digests.h"

namespace tx {
namespace {

using test::ReferenceHmacHex;

constexpr const char* kSigningKey = "0123456789abcdef0123456789abcdef01234567";

class SessionValuesTest : public testing::Test {
  protected:
    void SetUp() override {
        auto made = MakeTextCodec();
        ASSERT_TRUE(made.isOk()) << made.message();
        codec_ = std::move(made).value();
        session_ = std::make_unique<SessionValues>(clock_, *codec_);
    }

    std::string authOf(const std::string& signingKey, const std::string& text) {
        session_->set("12", "sessionkey", signingKey);
        const Result<std::string> auth = session_->Authenticate(text);
        EXPECT_TRUE(auth.isOk());
        return auth.isOk() ? *auth : std::string();
    }

    test::FakeServerTime clock_;
    std::unique_ptr<TextCodec> codec_;
    std::unique_ptr<SessionValues> session_;
};

TEST(SigningTextsTest, TaskListIsSignedOverTheBodySectionFromUserIdToAuth) {
    const std::string body =
        "action=getactivity&type=windows&userid=12&projectid=34&mytime=1700000000&auth=";
    EXPECT_EQ(BodySectionSigningText(body), "userid=12&projectid=34&mytime=1700000000");
    EXPECT_EQ(WholeBodySigningText(body),
              "action=getactivity&type=windows&userid=12&projectid=34&mytime=1700000000");
}

TEST(SigningTextsTest, EachKindBuildsItsText) {
    const std::string body = "action=x&userid=7&mytime=5&name=0x00&auth=";
    struct Case {
        SigningTextSource source;
        std::string expected;
    };
    const Case cases[] = {
        {{SigningTextKind::UserAndTime, "99", "", ""}, "userid=7&mytime=99"},
        {{SigningTextKind::UserTimeAndIntegration, "99", "jira", ""},
         "userid=7&mytime=99&integration_type=jira"},
        {{SigningTextKind::BodySection, "", "", ""}, "userid=7&mytime=5&name=0x00"},
        {{SigningTextKind::WholeBody, "", "", ""}, "action=x&userid=7&mytime=5&name=0x00"},
        {{SigningTextKind::FixedText, "", "", "action=getputurls&userid=7"},
         "action=getputurls&userid=7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SigningTextFor(c.source, "7", body), c.expected);
    }
}

TEST(SigningTextsTest, BodyWithoutAuthFieldIsSignedToItsEnd) {
    EXPECT_EQ(WholeBodySigningText("action=report_network&userid=7&bps=1"),
              "action=report_network&userid=7&bps=1");
    EXPECT_EQ(BodySectionSigningText("action=a&userid=7&x=1"), "userid=7&x=1");
    EXPECT_EQ(BodySectionSigningText("action=a&x=1&auth="), "");
}

TEST_F(SessionValuesTest, AuthOfTaskListRequestIsHmacOfItsSigningText) {
    clock_.now = 1700000000;
    const std::string myTime = session_->MyTime();
    EXPECT_EQ(myTime, "1700000000");
    const std::string text = "userid=12&projectid=34&mytime=" + myTime;
    EXPECT_EQ(authOf(kSigningKey, text), ReferenceHmacHex(kSigningKey, text));
}

TEST_F(SessionValuesTest, MyTimeIsSixtyFourBitDecimal) {
    clock_.now = 5'000'000'000;
    EXPECT_EQ(session_->MyTime(), "5000000000");
    clock_.now = 0;
    EXPECT_EQ(session_->MyTime(), "0");
}

TEST_F(SessionValuesTest, SigningKeyIsLimitedToItsFirstFortyBytes) {
    const std::string text = "userid=12&mytime=5";
    const std::string longKey = std::string(kSigningKey) + "EXTRA-BYTES";
    EXPECT_EQ(authOf(longKey, text), ReferenceHmacHex(kSigningKey, text));

    const std::string shortKey = "short-key";
    EXPECT_EQ(authOf(shortKey, text), ReferenceHmacHex(shortKey, text));
    EXPECT_NE(authOf(shortKey, text), authOf(kSigningKey, text));
}

TEST_F(SessionValuesTest, SigningTextAndKeyAreNarrowedBeforeDigesting) {
    // "é" is one byte (E9) in the narrow code page.
    EXPECT_EQ(authOf("cl\xC3\xA9", "caf\xC3\xA9"), ReferenceHmacHex("cl\xE9", "caf\xE9"));
}

TEST_F(SessionValuesTest, BeforeLoginValuesAreEmptyAndAuthStillHasFortyDigits) {
    EXPECT_EQ(session_->userId(), "");
    EXPECT_EQ(session_->SessionTag(), "");
    const Result<std::string> auth = session_->Authenticate("userid=&mytime=0");
    ASSERT_TRUE(auth.isOk());
    EXPECT_EQ(*auth, ReferenceHmacHex("", "userid=&mytime=0"));
    EXPECT_EQ(auth->size(), 40u);
}

TEST_F(SessionValuesTest, LoginKeepsFortyCharactersOfTheSessionKeyAndItsTag) {
    const std::string field = "abc4567890123456789012345678901234567xyzTAIL";
    session_->set("12", field, kSigningKey);
    const auto values = session_->snapshot();
    EXPECT_EQ(values->userId, "12");
    EXPECT_EQ(values->sessionKey, field.substr(0, 40));
    EXPECT_EQ(values->signingKey, kSigningKey);
    EXPECT_EQ(values->sessionTag, "abcxyz");
    EXPECT_EQ(session_->SessionTag(), "abcxyz");
}

TEST(SessionTagTest, TakesFirstAndLastThreeCharacters) {
    EXPECT_EQ(SessionTagOf("abcdefgh"), "abcfgh");
    EXPECT_EQ(SessionTagOf("abcd"), "abcbcd");
    EXPECT_EQ(SessionTagOf("ab"), "abab");
    EXPECT_EQ(SessionTagOf(""), "");
    // Characters, not bytes: "é" stays whole.
    EXPECT_EQ(SessionTagOf("\xC3\xA9"
                           "bcdefg\xC3\xA9"),
              "\xC3\xA9"
              "bcfg\xC3\xA9");
}

TEST(SessionKeyTest, KeepsFortyCharactersNotBytes) {
    const std::string field = std::string(39, 'k') + "\xC3\xA9" + "rest";
    EXPECT_EQ(SessionKeyFromField(field), std::string(39, 'k') + "\xC3\xA9");
    EXPECT_EQ(SessionKeyFromField("short"), "short");
}

TEST_F(SessionValuesTest, ReadersSeeOneWholeSetWhileALoginReplacesIt) {
    std::atomic<bool> done{false};
    std::atomic<int> mixed{0};
    std::thread reader([&] {
        while (!done.load()) {
            const auto values = session_->snapshot();
            if (values->userId == "1" && values->sessionTag != "aaaaaa") {
                ++mixed;
            }
            if (values->userId == "2" && values->sessionTag != "bbbbbb") {
                ++mixed;
            }
        }
    });
    for (int i = 0; i < 2000; ++i) {
        session_->set("1", std::string(40, 'a'), kSigningKey);
        session_->set("2", std::string(40, 'b'), kSigningKey);
    }
    done = true;
    reader.join();
    EXPECT_EQ(mixed.load(), 0);
}

TEST(ScrambleRequestTest, ReplacesTheOutputWithAnUnchangedCopy) {
    std::string output = "old content";
    EXPECT_EQ(ScrambleRequest("action=ping&userid=1", output), "action=ping&userid=1");
    EXPECT_EQ(output, "action=ping&userid=1");
}

TEST(RequestFieldsTest, ActionFirstThenOtherNamesInOrderWithEncodedValues) {
    const RequestFields fields = {
        {"userid", "7"}, {"screenrecordid", "9"}, {"mytime", "5"}, {"action", "getputurls"}};
    EXPECT_EQ(SerializeRequestFields(fields),
              "action=getputurls&mytime=5&screenrecordid=9&userid=7");

    const RequestFields withoutAction = {{"b", "x y"}, {"a", "Build 1.6"}, {"B", "-"}};
    EXPECT_EQ(SerializeRequestFields(withoutAction), "B=%2D&a=Build+1%2E6&b=x+y");
    EXPECT_EQ(SerializeRequestFields({}), "");
}

TEST(StatusCodeTest, MapsEachCodeOfTheTable) {
    const std::pair<const char*, StatusCode> cases[] = {
        {"1", StatusCode::Success},
        {"", StatusCode::NotServiceReply},
        {"0", StatusCode::LoginRefused},
        {"5", StatusCode::ProjectDeleted},
        {"6", StatusCode::RemovedFromProject},
        {"7", StatusCode::AddressOrClockRefused},
        {"9", StatusCode::UpgradeOrSystemMessage},
        {"2", StatusCode::Other},
        {"01", StatusCode::Other},
        {"1 ", StatusCode::Other},
    };
    for (const auto& [text, code] : cases) {
        EXPECT_EQ(ClassifyStatusCode(text), code) << '"' << text << '"';
    }
}

}  // namespace
}  // namespace tx

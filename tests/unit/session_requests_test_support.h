#pragma once

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/server_time_source.h"
#include "platform/text_codec.h"
#include "protocol/http_transport.h"
#include "protocol/session_services.h"
#include "protocol/session_values.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/recording_logger.h"
#include "tests/support/reference_digests.h"
#include "tests/support/scripted_transport.h"

namespace tx::sessiontest {

using test::ReferenceHmacHex;

using test::NoReply;
using test::RecordedPost;
using test::Reply;
using test::ScriptedTransport;

inline constexpr const char* kAddress = "https://127.0.0.1:18443/vud3/dispatcher.php";
inline constexpr const char* kUserId = "12";
inline constexpr const char* kMyTime = "1700000000";
inline constexpr const char* kSigningKey = "5ecret5igningKey0123456789abcdef01234567";
inline constexpr const char* kSessionKeyField = "SeSsIoNkEy0123456789abcdefghijklmnopqrsZ";
// The first three and last three characters of the session key.
inline constexpr const char* kSessionTag = "SeSrsZ";

// A logged-in session with scripted transports and a recording logger; every test ends with a
// check that no secret of the session or of a sent body reached the log.
class SessionRequestTest : public testing::Test {
  protected:
    void SetUp() override {
        auto made = MakeTextCodec();
        ASSERT_TRUE(made.isOk()) << made.message();
        codec_ = std::move(made).value();
        session_ = std::make_unique<SessionValues>(clock_, *codec_);
        session_->set(kUserId, kSessionKeyField, kSigningKey);
    }

    void TearDown() override {
        for (const RecordedPost& post : allPosts()) {
            ExpectNotLogged(FieldValue(post.body, "auth"));
        }
        ExpectNotLogged(kSessionKeyField);
        ExpectNotLogged(kSigningKey);
    }

    SessionServices services() {
        return SessionServices{{winInet_, winHttp_}, *session_, *codec_, log_};
    }

    std::vector<RecordedPost> allPosts() const {
        std::vector<RecordedPost> posts = winInet_.posts;
        posts.insert(posts.end(), winHttp_.posts.begin(), winHttp_.posts.end());
        return posts;
    }

    void ExpectNotLogged(const std::string& secret) const {
        if (secret.empty()) {
            return;
        }
        for (const std::string& line : log_.lines()) {
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
        }
    }

    // The value of `name` in a sent body (up to the next "&").
    static std::string FieldValue(const std::string& body, const std::string& name) {
        const std::string key = "&" + name + "=";
        const size_t start = body.find(key);
        if (start == std::string::npos) {
            return {};
        }
        const size_t value = start + key.size();
        return body.substr(value, body.find('&', value) - value);
    }

    static std::string Auth(const std::string& signingText) {
        return ReferenceHmacHex(kSigningKey, signingText);
    }

    test::FakeServerTime clock_{1700000000};
    std::unique_ptr<TextCodec> codec_;
    std::unique_ptr<SessionValues> session_;
    ScriptedTransport winInet_{HttpVariation::WinInet};
    ScriptedTransport winHttp_{HttpVariation::WinHttp};
    test::RecordingLogger log_;
};

}  // namespace tx::sessiontest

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

#include "foundation/config_store.h"
#include "protocol/project_request_context.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/recording_logger.h"
#include "tests/support/reference_digests.h"
#include "tests/support/scripted_transport.h"
#include "tests/support/temp_folder.h"

namespace tx::projtest {

using test::ReferenceHmacHex;

using test::NoReply;
using test::RecordedPost;
using test::Reply;
using test::ScriptedTransport;

struct ShownMessage {
    std::string text;
    std::string title;
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

class RecordingProjectsUi final : public ProjectsUi {
  public:
    void showWarning(const std::string& text, const std::string& title) override {
        shown.push_back({text, title});
    }
    std::vector<ShownMessage> shown;
};

class RecordingSessionHooks final : public ProjectSessionHooks {
  public:
    void handleSystemMessage(const std::string& reply) override { systemMessages.push_back(reply); }
    void projectDeleted() override { ++deleted; }
    void removedFromProject() override { ++removed; }
    void storeAppException(int code, const std::string& message) override {
        appExceptions.emplace_back(code, message);
    }

    std::vector<std::string> systemMessages;
    int deleted = 0;
    int removed = 0;
    std::vector<std::pair<int, std::string>> appExceptions;
};

inline constexpr const char* kDispatcher = "https://127.0.0.1:18443/vud3/dispatcher.php";
inline constexpr const char* kSigningKey = "5ecret5igningKey0123456789abcdef01234567";
inline constexpr const char* kSessionKeyField = "SeSsIoNkEy0123456789abcdefghijklmnopqrsZ";

// A logged-in session (user 12, server time 1700000000) with scripted transports, recording
// user interface, session hooks and logger, and an empty configuration.
class ProjectRequestsFixture : public testing::Test {
  protected:
    void SetUp() override {
        auto made = MakeTextCodec();
        ASSERT_TRUE(made.isOk()) << made.message();
        codec_ = std::move(made).value();
        session_ = std::make_unique<SessionValues>(clock_, *codec_);
        session_->set("12", kSessionKeyField, kSigningKey);
        sender_ = std::make_unique<RequestSender>(Transports{winInet_, winHttp_}, *session_,
                                                  *codec_, log_);
        config_.open(folder_.file("config.xml"), "");
        context_ = std::make_unique<ProjectRequestContext>(
            ProjectRequestContext{*sender_, *session_,
                                  [this] {
                                      return RequestTarget{kDispatcher, true, variation_};
                                  },
                                  config_, *codec_, log_, ui_, hooks_, state_});
    }

    // The transport the current variation sends with.
    ScriptedTransport& transport() {
        return variation_ == HttpVariation::WinInet ? winInet_ : winHttp_;
    }

    // The one body posted so far.
    std::string postedBody() {
        EXPECT_EQ(transport().posts.size(), 1u);
        return transport().posts.empty() ? std::string() : transport().posts.back().body;
    }

    size_t timesLogged(const std::string& line) const {
        size_t times = 0;
        for (const std::string& each : log_.lines()) {
            times += each == line ? 1 : 0;
        }
        return times;
    }
    bool logged(const std::string& line) const { return timesLogged(line) > 0; }

    const ProjectRequestContext& context() const { return *context_; }

    HttpVariation variation_ = HttpVariation::WinHttp;
    test::FakeServerTime clock_{1700000000};
    std::unique_ptr<TextCodec> codec_;
    std::unique_ptr<SessionValues> session_;
    ScriptedTransport winInet_{HttpVariation::WinInet};
    ScriptedTransport winHttp_{HttpVariation::WinHttp};
    test::RecordingLogger log_;
    std::unique_ptr<RequestSender> sender_;
    test::TempFolder folder_;
    ConfigStore config_{log_};
    RecordingProjectsUi ui_;
    RecordingSessionHooks hooks_;
    ProjectState state_;
    std::unique_ptr<ProjectRequestContext> context_;
};

}  // namespace tx::projtest

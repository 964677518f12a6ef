#include "engine/idle_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/server_clock.h"
#include "foundation/ascii_text.h"
#include "tests/support/recording_idle_check_view.h"
#include "tests/support/recording_logger.h"
#include "tests/support/virtual_event_loop.h"

namespace tx::test {
namespace {

using namespace std::chrono_literals;

constexpr int64_t kStart = 1797350400;  // server time when the test begins

// The session the idle check suspends and resumes.
class RecordingIdleCheckSession final : public IdleCheckSession {
  public:
    bool suspended() const override { return isSuspended; }
    void suspendForNoResponse() override {
        calls.push_back("suspend");
        isSuspended = true;
    }
    void resumeWithNotice() override {
        calls.push_back("resume");
        isSuspended = false;
    }

    bool isSuspended = false;
    std::vector<std::string> calls;
};

SessionOptions IdleDetection(bool captcha) {
    SessionOptions options;
    options.idleDetection = true;
    options.idleDetectionInterval = 1800;
    options.idleDialogWaitTime = 600;
    options.idleDetectionCaptcha = captcha;
    return options;
}

class IdleCheckTest : public ::testing::Test {
  protected:
    IdleCheckTest() {
        serverClock_.NS_SetServerReferenceTime(kStart);
        check_->restartInterval(kStart);
    }

    int64_t serverNow() const { return serverClock_.serverNow(); }
    // Opens the window at the interval end that is due.
    void openWindow(bool captcha = true) {
        loop_.advance(1800s);
        check_->onIntervalEnd(options(captcha), serverNow());
        ASSERT_TRUE(check_->isOpen());
    }
    SessionOptions options(bool captcha) {
        options_ = IdleDetection(captcha);
        return options_;
    }
    // The window closed and the interval starts again at the moment it closed.
    void expectClosedAt(int64_t time) {
        EXPECT_FALSE(check_->isOpen());
        EXPECT_FALSE(view_.isOpen);
        EXPECT_FALSE(loop_.isActive(kIdleCheckTimer));
        EXPECT_EQ(check_->lastCheckTime(), time);
    }
    // Lets the wait and the count-down run out.
    void letItExpire() {
        loop_.advance(std::chrono::seconds(options_.idleDialogWaitTime + 21));
        ASSERT_EQ(session_.calls, std::vector<std::string>{"suspend"});
    }

    VirtualClock clock_{kStart, 1000};
    VirtualEventLoop loop_{clock_};
    NullLogger clockLog_;
    ServerClock serverClock_{clock_, clockLog_};
    RandomSource random_{42};
    RecordingIdleCheckView view_{[this] { return loop_.now() / 1000; }};
    RecordingIdleCheckSession session_;
    RecordingLogger log_;
    SessionOptions options_;
    std::unique_ptr<IdleCheck> check_ = std::make_unique<IdleCheck>(
        loop_, serverClock_, random_, view_, session_, log_, "Tembrix Client");
};

TEST_F(IdleCheckTest, OpensWhenTheIntervalHasPassed) {
    loop_.advance(1799s);
    check_->onIntervalEnd(options(true), serverNow());
    EXPECT_FALSE(check_->isOpen());
    loop_.advance(1s);
    check_->onIntervalEnd(options(true), serverNow());
    EXPECT_TRUE(check_->isOpen());

    const std::string schedule =
        "debug|OnTimer(ID_TIMER_ACTIVITYHISTORY)|IdleDetectFlag=1 "
        "IdleDetectionInterval=1800 LastIdleDetectionTime=" +
        std::to_string(kStart) + " NextIdleDetectionTime=" + std::to_string(kStart + 1800);
    EXPECT_EQ(log_.lines(),
              (std::vector<std::string>{
                  schedule + " CurrentTime=" + std::to_string(kStart + 1799),
                  schedule + " CurrentTime=" + std::to_string(kStart + 1800),
                  "debug|OnTimer(ID_TIMER_ACTIVITYHISTORY)|Showing IdleDetection Dialog"}));
    ASSERT_EQ(view_.opened.size(), 1U);
    const IdleCheckWindowContent& content = view_.opened[0];
    EXPECT_EQ(content.title, "Tembrix Client - Attention");
    EXPECT_EQ(content.message,
              "Your manager requested you to confirm that you are in front of your computer "
              "working. Please enter the text in the following field and click on the button.");
    EXPECT_TRUE(content.captcha);
    EXPECT_EQ(content.code, check_->code());
    ASSERT_EQ(content.code.size(), 5U);
    EXPECT_TRUE(std::none_of(content.code.begin(), content.code.end(),
                             [](char c) { return c >= 'a' && c <= 'z'; }));
    ASSERT_EQ(view_.statuses.size(), 1U);
    EXPECT_EQ(view_.statuses[0].style, IdleCheckStatusStyle::Waiting);
    EXPECT_EQ(view_.statuses[0].text, "Waiting for response");
}

TEST_F(IdleCheckTest, OffItOnlyTraces) {
    SessionOptions off = IdleDetection(true);
    off.idleDetection = false;
    loop_.advance(7200s);
    check_->onIntervalEnd(off, serverNow());
    EXPECT_FALSE(check_->isOpen());
    EXPECT_TRUE(view_.calls.empty());
    ASSERT_EQ(log_.lines().size(), 1U);
    EXPECT_TRUE(log_.contains("IdleDetectFlag=0 "));
}

TEST_F(IdleCheckTest, NobodyAnswersCountsDownAndSuspends) {
    openWindow();
    const int64_t opened = loop_.now() / 1000;
    loop_.advance(std::chrono::seconds(600 + 30));

    std::vector<std::string> countDown;
    for (const RecordingIdleCheckView::Status& status : view_.statuses) {
        if (status.style == IdleCheckStatusStyle::CountDown) {
            countDown.push_back(std::to_string(status.at - opened) + ":" + status.text);
        }
    }
    std::vector<std::string> expected;
    for (int count = 20; count >= 0; --count) {
        expected.push_back(std::to_string(600 + 21 - count) + ":The client will be suspended in " +
                           std::to_string(count) + " seconds");
    }
    EXPECT_EQ(countDown, expected);

    EXPECT_EQ(session_.calls, std::vector<std::string>{"suspend"});
    const RecordingIdleCheckView::Status& last = view_.statuses.back();
    EXPECT_EQ(last.style, IdleCheckStatusStyle::Suspended);
    EXPECT_EQ(last.text, "Due to non-response, the client has been suspended!");
    EXPECT_EQ(last.at - opened, 600 + 21);
    EXPECT_EQ(check_->lastCheckTime(), kStart + 1800 + 600 + 21);
    EXPECT_FALSE(loop_.isActive(kIdleCheckTimer));
    EXPECT_TRUE(check_->isOpen());
    EXPECT_TRUE(view_.isOpen);
}

TEST_F(IdleCheckTest, TheCodeIsAcceptedInAnyCase) {
    openWindow();
    loop_.advance(100s);
    check_->confirm(ToLowerAscii(check_->code()));
    expectClosedAt(kStart + 1800 + 100);
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"open", "close"}));
    EXPECT_TRUE(session_.calls.empty());
}

TEST_F(IdleCheckTest, AWrongCodeKeepsTheWindowAndTheCountDown) {
    openWindow();
    check_->confirm(check_->code().substr(1));
    check_->confirm("");
    EXPECT_TRUE(check_->isOpen());
    EXPECT_TRUE(loop_.isActive(kIdleCheckTimer));
    EXPECT_EQ(view_.calls, (std::vector<std::string>{
                               "open", "warning Error: The text you entered does not match.",
                               "warning Error: The text you entered does not match."}));
    letItExpire();
}

TEST_F(IdleCheckTest, AfterTheSuspensionTheAnswerDecidesWhetherToResume) {
    for (const bool yes : {true, false}) {
        SCOPED_TRACE(yes ? "Yes" : "No");
        RecordingIdleCheckSession session;
        IdleCheck check(loop_, serverClock_, random_, view_, session, log_, "Tembrix Client");
        check.restartInterval(serverNow());
        view_.calls.clear();
        loop_.advance(1800s);
        check.onIntervalEnd(options(true), serverNow());
        loop_.advance(621s);
        ASSERT_EQ(session.calls, std::vector<std::string>{"suspend"});

        loop_.advance(5s);
        check.confirm(check.code());
        EXPECT_EQ(view_.calls.back(), "ask Confirm: Do you want to resume logging time?");
        EXPECT_TRUE(check.isOpen());
        check.confirm(check.code());  // the question is still open
        EXPECT_EQ(view_.calls.size(), 2U);

        loop_.advance(3s);
        view_.answer(yes);
        EXPECT_EQ(session.calls, yes ? (std::vector<std::string>{"suspend", "resume"})
                                     : std::vector<std::string>{"suspend"});
        EXPECT_FALSE(check.isOpen());
        EXPECT_EQ(view_.calls.back(), "close");
        EXPECT_EQ(check.lastCheckTime(), serverNow());
    }
}

TEST_F(IdleCheckTest, WithoutTheCaptchaOkClosesAtOnce) {
    openWindow(false);
    EXPECT_FALSE(view_.opened[0].captcha);
    letItExpire();
    loop_.advance(10s);
    check_->confirm("anything");
    expectClosedAt(serverNow());
    EXPECT_EQ(session_.calls, std::vector<std::string>{"suspend"});  // no question, no resume
}

TEST_F(IdleCheckTest, DueAgainWhileOpenOnlyBringsItToTheFront) {
    openWindow();
    const std::string code = check_->code();
    loop_.advance(300s);
    check_->onIntervalEnd(options(true), serverNow());
    EXPECT_EQ(view_.calls, (std::vector<std::string>{"open", "front"}));
    EXPECT_EQ(check_->code(), code);
    EXPECT_EQ(
        log_.timesLogged("debug|OnTimer(ID_TIMER_ACTIVITYHISTORY)|Showing IdleDetection Dialog"),
        2U);
    // The count-down still runs from the first opening.
    loop_.advance(300s + 21s);
    EXPECT_EQ(session_.calls, std::vector<std::string>{"suspend"});
}

TEST_F(IdleCheckTest, AnAnswerAfterTheCheckHasGoneDoesNothing) {
    openWindow();
    letItExpire();
    check_->confirm(check_->code());
    ASSERT_TRUE(view_.pendingAnswer);
    check_.reset();
    view_.answer(true);
    EXPECT_EQ(session_.calls, std::vector<std::string>{"suspend"});
}

}  // namespace
}  // namespace tx::test

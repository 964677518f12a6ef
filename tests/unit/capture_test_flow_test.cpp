// The preferences' capture test as a flow under virtual time: each capture on the task runner,
// then on the loop the screenshot opened and the question asked; the answers go on through the
// message boxes' callbacks.

#include "engine/capture_test_flow.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "capture/jpeg_file.h"
#include "foundation/config_keys.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/holding_task_runner.h"
#include "tests/support/recording_session_ui.h"
#include "tests/support/scripted_runner.h"
#include "tests/support/virtual_event_loop.h"
#include "tests/support/webcam_harness.h"

namespace tx {
namespace {

using std::chrono::milliseconds;

constexpr int64_t kServerTime = 1800000005;
constexpr int64_t kOwnClock = test::WebcamHarness::kWebcamTestTime;

class CaptureTestFlowTest : public ::testing::Test {
  protected:
    CaptureTestFlowTest() {
        serverTime_.now = kServerTime;
        env_.config.write(cfg::kScreenshotCaptureMethod, "3");
        runner_.program = [](const CommandLine& c) {
            return SaveJpeg(c.arguments.at(1), Image(64, 48).view()) ? 0 : 1;
        };
    }

    std::string screenshot(int64_t t) const {
        return env_.imageFolder() + "/screen_" + std::to_string(t) + ".jpg";
    }
    // Runs what is due on the loop and the held captures until the flow waits for the user.
    void settle() {
        do {
            loop_.advance(milliseconds(0));
        } while (tasks_.releaseOne());
        loop_.advance(milliseconds(0));
    }

    test::WebcamHarness env_;
    test::ScriptedRunner runner_;
    Webcam webcam_ = env_.make(runner_, env_.folder / "app", "6.1", 9);
    test::FakeServerTime serverTime_;
    CurrentPaths paths_;
    ScreenshotTaker taker_{ScreenshotSetup{env_.config, env_.log, runner_, env_.operations, webcam_,
                                           serverTime_, env_.clock, paths_, [] { return nullptr; },
                                           env_.folder / "app", env_.imageFolder(), 9}};
    test::VirtualClock clock_{kOwnClock, 1000};
    test::VirtualEventLoop loop_{clock_};
    test::HoldingTaskRunner tasks_;
    test::RecordingSessionUi ui_;
    CaptureTestFlow flow_{{tasks_, loop_, ui_, taker_, "help@example.com"}};
};

TEST_F(CaptureTestFlowTest, EachAnswerLeadsOnInOrder) {
    const std::string first = "openFile " + screenshot(kOwnClock);
    const std::string second = "openFile " + screenshot(kServerTime);
    const std::string firstQuestion = "messageBox Confirm|Does the screen capture look correct?";
    const std::string tryAgain =
        "messageBox |Let's try something else. Please click OK button to proceed.";
    const std::string secondQuestion = "messageBox Confirm|Does it look correct now?";
    struct Case {
        std::vector<BoxAnswer> answers;
        std::vector<std::string> calls;
        const char* stored;
        int done;
    };
    const Case cases[] = {
        {{BoxAnswer::Yes}, {first, firstQuestion}, "1", 1},
        {{BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::Yes},
         {first, firstQuestion, tryAgain, second, secondQuestion},
         "2",
         2},
        {{BoxAnswer::No, BoxAnswer::Ok, BoxAnswer::No, BoxAnswer::Ok},
         {first, firstQuestion, tryAgain, second, secondQuestion,
          "messageBox |It looks that the screen cannot be captured correctly.\nPlease contact "
          "Tembrix Support (help@example.com)."},
         "3",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers.size());
        ui_.takeCalls();
        env_.config.write(cfg::kScreenshotCaptureMethod, "3");
        std::vector<int> done;
        flow_.start([&done](int method) { done.push_back(method); });
        EXPECT_EQ(flow_.stage(), CaptureTestFlow::Stage::FirstCapture);
        EXPECT_TRUE(ui_.calls.empty()) << "nothing is shown while the capture runs";
        for (BoxAnswer answer : c.answers) {
            settle();
            ASSERT_TRUE(ui_.pendingAnswer);
            ui_.answer(answer);
        }
        settle();
        EXPECT_FALSE(ui_.pendingAnswer);
        EXPECT_EQ(ui_.takeCalls(), c.calls);
        EXPECT_EQ(env_.config.read(cfg::kScreenshotCaptureMethod), c.stored);
        EXPECT_EQ(done, std::vector<int>{c.done});
        EXPECT_EQ(flow_.stage(), CaptureTestFlow::Stage::Idle);
    }
}

TEST_F(CaptureTestFlowTest, SecondCaptureWaitsForTheNoticeToBeClosed) {
    flow_.start({});
    settle();
    ui_.answer(BoxAnswer::No);
    EXPECT_EQ(flow_.stage(), CaptureTestFlow::Stage::TryAgainNotice);
    settle();
    EXPECT_TRUE(tasks_.held.empty()) << "no capture before the notice is closed";
    EXPECT_EQ(runner_.calls.size(), 1u);
    ui_.answer(BoxAnswer::Ok);
    EXPECT_EQ(flow_.stage(), CaptureTestFlow::Stage::SecondCapture);
    EXPECT_EQ(tasks_.held.size(), 1u);
}

TEST_F(CaptureTestFlowTest, AFlowThatIsGoneDropsItsCapture) {
    auto flow = std::make_unique<CaptureTestFlow>(
        CaptureTestParts{tasks_, loop_, ui_, taker_, "help@example.com"});
    flow->start({});
    flow.reset();
    settle();
    EXPECT_TRUE(ui_.calls.empty());
}

}  // namespace
}  // namespace tx

// The screenshot methods and their fall-backs, with a screen in memory and scripted programs.

#include "capture/screenshot_taker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "capture/bitmap_file.h"
#include "capture/capture_marker.h"
#include "capture/jpeg_file.h"
#include "engine/capture_test_flow.h"
#include "engine/monitor_test_step.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/inline_task_runner.h"
#include "tests/support/recording_session_ui.h"
#include "tests/support/scripted_runner.h"
#include "tests/support/virtual_event_loop.h"
#include "tests/support/webcam_harness.h"

namespace tx {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;

constexpr int64_t kT = 1800000000;
constexpr int kTimeout = 9;

int WriteNothing(const CommandLine&) {
    return 0;
}

// Two monitors of 64 x 48 side by side, red and blue. The first `failures` grabs fail, counted
// over every connection to the screen.
class MemoryScreen final : public ScreenSource {
  public:
    explicit MemoryScreen(int& failures) : failures_(failures) {}
    Status open() override { return Status::ok(); }
    Result<std::vector<MonitorRect>> monitors() override {
        return std::vector<MonitorRect>{{0, 0, 64, 48}, {64, 0, 128, 48}};
    }
    Status capture(const MonitorRect& area, uint8_t* top, std::ptrdiff_t pitch) override {
        if (failures_ > 0) {
            --failures_;
            return Status::fail("grab failed");
        }
        for (int y = 0; y < area.height(); ++y) {
            uint8_t* row = top + pitch * y;
            for (int x = 0; x < area.width(); ++x) {
                const bool left = area.left + x < 64;
                row[x * 4 + 0] = left ? 0 : 255;
                row[x * 4 + 1] = 0;
                row[x * 4 + 2] = left ? 255 : 0;
                row[x * 4 + 3] = 0;
            }
        }
        return Status::ok();
    }

  private:
    int& failures_;
};

// The session's UI under virtual time for the capture tests: what it showed and opened, in
// order, and the scripted answers to the questions.
class ScriptedUi {
  public:
    // Runs the loop, answering each question from `answers` and each notice with OK, until
    // nothing waits for the user.
    void answerAll(test::VirtualEventLoop& loop) {
        loop.advance(std::chrono::milliseconds(0));
        while (ui.pendingAnswer) {
            const MessageBox& box = ui.boxes.back();
            if (box.buttons == BoxButtons::YesNo) {
                shown.push_back(box.caption + "?" + box.text);
                ui.answer(answers.at(asked++) ? BoxAnswer::Yes : BoxAnswer::No);
            } else {
                shown.push_back(box.caption.empty() ? box.text : box.caption + "|" + box.text);
                ui.answer(BoxAnswer::Ok);
            }
            loop.advance(std::chrono::milliseconds(0));
        }
    }
    std::vector<std::string> opened() const {
        std::vector<std::string> files;
        for (const std::string& call : ui.calls) {
            if (call.starts_with("openFile ")) {
                files.push_back(call.substr(9));
            }
        }
        return files;
    }

    test::RecordingSessionUi ui;
    std::vector<std::string> shown;
    std::vector<bool> answers;
    size_t asked = 0;
};

class ScreenshotTakerTest : public ::testing::Test {
  protected:
    ScreenshotTakerTest() {
        serverTime_.now = kT + 5;
        env_.folder.write("app/noscreen.jpg", "NOSCREEN");
        env_.folder.write("app/noscreen_thumb.jpg", "NOSCREEN THUMB");
    }

    ScreenshotTaker& taker() {
        if (!taker_) {
            taker_ = std::make_unique<ScreenshotTaker>(ScreenshotSetup{
                env_.config, env_.log, runner_, env_.operations, webcam_, serverTime_, env_.clock,
                paths_, [this] { return std::make_unique<MemoryScreen>(failingGrabs_); },
                appFolder(), env_.imageFolder(), captureTimeout_});
        }
        return *taker_;
    }

    std::string appFolder() const { return env_.folder / "app"; }
    std::string screenshot(int64_t t = kT) const {
        return env_.imageFolder() + "/screen_" + std::to_string(t) + ".jpg";
    }
    std::string thumbnail(int64_t t = kT) const {
        return env_.imageFolder() + "/screen_" + std::to_string(t) + "_thumb.jpg";
    }
    std::vector<std::string> programsRun() const {
        std::vector<std::string> names;
        for (const auto& call : runner_.calls) {
            names.push_back(fs::path(call.command.program).filename().string());
        }
        return names;
    }
    bool logged(const std::string& needle) const { return env_.log.contains(needle); }

    // Programs that behave like the real ones.
    static int Nirshot(const CommandLine& c) {
        return SaveJpeg(c.arguments.at(1), Image(64, 48).view()) ? 0 : 1;
    }
    static int Deskshot(const CommandLine& c) {
        return SaveVectorToFile(c.arguments.at(0), BitmapFile::Blank(32, 24).bytes()) ? 3 : 1;
    }
    static int Imgblur(const CommandLine& c) {
        return SaveJpeg(c.arguments.at(0), Image(8, 8).view()) ? 0 : 1;
    }

    test::WebcamHarness env_;
    test::ScriptedRunner runner_;
    Webcam webcam_ = env_.make(runner_, env_.folder / "app", "6.1", kTimeout);
    test::FakeServerTime serverTime_;
    CurrentPaths paths_;
    int failingGrabs_ = 0;
    int captureTimeout_ = kTimeout;
    std::unique_ptr<ScreenshotTaker> taker_;
    // Where the preferences' tests run their steps.
    test::VirtualClock loopClock_{kT, 1000};
    test::VirtualEventLoop loop_{loopClock_};
    test::InlineTaskRunner tasks_;
};

TEST_F(ScreenshotTakerTest, UnknownMethodsCountAsMethodOne) {
    for (const char* value : {"", "0", "4", "x"}) {
        env_.config.write(cfg::kScreenshotCaptureMethod, value);
        runner_.program = Nirshot;
        EXPECT_EQ(taker().DoTakeScreenshot(kT, {}), 0);
        EXPECT_TRUE(logged("trace|DoTakeScreenshot|nMethod=1")) << value;
        EXPECT_EQ(programsRun().back(), "nirshot");
    }
}

// A service that sends no capture time-out must not let a hanging capture program block the slot.
TEST_F(ScreenshotTakerTest, CaptureProgramsGetSixtySecondsWithoutAServiceTimeOut) {
    struct Case {
        const char* method;
        int serviceValue;
        const char* logged;
    };
    const Case cases[] = {
        {"1", 0, "call nirshot (timeout: 60)"},
        {"1", -5, "call nirshot (timeout: 60)"},
        {"3", 0, "Execute Command (timeout: 60) returns status"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + std::to_string(c.serviceValue));
        captureTimeout_ = c.serviceValue;
        taker_.reset();
        runner_.calls.clear();
        env_.config.write(cfg::kScreenshotCaptureMethod, c.method);
        runner_.program = std::string(c.method) == "1" ? Nirshot : Deskshot;
        taker().DoTakeScreenshot(kT, {});
        ASSERT_FALSE(runner_.calls.empty());
        EXPECT_EQ(runner_.calls.at(0).timeoutSeconds, 60);
        EXPECT_TRUE(logged(c.logged));
    }
}

TEST_F(ScreenshotTakerTest, MethodOneWritesItsScreenshotAndAThumbnail) {
    runner_.program = Nirshot;
    ASSERT_EQ(taker().DoTakeScreenshot(kT, {}), 0);
    const auto& args = runner_.calls.at(0).command.arguments;
    EXPECT_EQ(args,
              (std::vector<std::string>{"savescreenshot", screenshot(), "0", "0", "128", "48"}));
    EXPECT_EQ(runner_.calls.at(0).timeoutSeconds, kTimeout);
    auto thumb = LoadJpeg(thumbnail());
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->width(), 128);
    EXPECT_EQ(thumb->height(), 102);
    EXPECT_EQ(paths_.get().screenshot, screenshot());
    EXPECT_TRUE(logged("Invoking TakeScreenshotN(), status=0, filesize="));
    EXPECT_TRUE(logged("trace|TakeScreenshotN|call nirshot (timeout: 9) param: savescreenshot \"" +
                       screenshot() + "\" 0 0 128 48, result: 0"));
}

TEST_F(ScreenshotTakerTest, MissingNirshotFileFallsBackToTheEngineWhichTakesTheWebcamImage) {
    env_.config.write(cfg::kWebcamOn, "1");
    runner_.program = WriteNothing;  // nirshot ends without its file
    ASSERT_EQ(taker().DoTakeScreenshot(kT, {}), 0);
    EXPECT_EQ(programsRun(), (std::vector<std::string>{"nirshot", "camgrab.v5"}));
    EXPECT_TRUE(logged("trace|TakeScreenshotN|File not found: " + screenshot()));
    EXPECT_TRUE(logged("Invoking TakeScreenshotN(), status=-1, filesize=0, thumbsize=0"));
    EXPECT_TRUE(logged("Invoking TakeScreenshot2(), status=0"));
    auto shot = LoadJpeg(screenshot());
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width(), 128);
    EXPECT_EQ(shot->height(), 48);
    EXPECT_GT(shot->row(10)[2], 200) << "left monitor red";
    EXPECT_GT(shot->row(10)[100 * 4], 200) << "right monitor blue";
    EXPECT_FALSE(fs::exists(env_.imageFolder() + "/screen_" + std::to_string(kT) + ".bmp"));
    EXPECT_TRUE(LoadJpeg(thumbnail())) << "the thumbnail comes from the captured image";
}

TEST_F(ScreenshotTakerTest, TimedOutDeskshotIsRecordedAndMethodTwoRuns) {
    env_.config.write(cfg::kScreenshotCaptureMethod, "3");
    runner_.program = [](const CommandLine&) { return kProcessTimedOut; };
    ASSERT_EQ(taker().DoTakeScreenshot(kT, {}), 0);
    const auto& deskshot = runner_.calls.at(0).command;
    EXPECT_EQ(deskshot.arguments, (std::vector<std::string>{
                                      env_.imageFolder() + "/screen_" + std::to_string(kT) + ".bmp",
                                      std::string(kCaptureMarker)}));
    EXPECT_TRUE(logged("Execute (deskshot) failed (status=258)"));
    EXPECT_TRUE(logged("Execute Command (timeout: 9) returns status 258"));
    ASSERT_EQ(env_.operations.operations.size(), 1u);
    EXPECT_EQ(env_.operations.operations[0].first, "capture");
    EXPECT_TRUE(logged("Invoking TakeScreenshot2(), status=0"));
}

TEST_F(ScreenshotTakerTest, DeskshotBitmapBecomesTheScreenshotAndIsDeleted) {
    env_.config.write(cfg::kScreenshotCaptureMethod, "3");
    runner_.program = Deskshot;
    ASSERT_EQ(taker().DoTakeScreenshot(kT, {}), 0);
    EXPECT_TRUE(LoadJpeg(screenshot()));
    EXPECT_TRUE(LoadJpeg(thumbnail()));
    EXPECT_FALSE(fs::exists(env_.imageFolder() + "/screen_" + std::to_string(kT) + ".bmp"));
    EXPECT_TRUE(logged("Converted bmp to jpg file " + screenshot() + " (FileExists=1)"));
}

TEST_F(ScreenshotTakerTest, EveryMethodFailingEndsInMinusOneWithoutFiles) {
    env_.config.write(cfg::kScreenshotCaptureMethod, "2");
    failingGrabs_ = 1000;
    runner_.program = WriteNothing;
    EXPECT_EQ(taker().DoTakeScreenshot(kT, {}), -1);
    EXPECT_EQ(programsRun(), std::vector<std::string>{"deskshot"});
    EXPECT_TRUE(logged("Invoking TakeScreenshot(), status=0, filesize=0, thumbsize=0"));
    EXPECT_FALSE(fs::exists(screenshot()));
    EXPECT_FALSE(fs::exists(thumbnail()));
}

TEST_F(ScreenshotTakerTest, BasicMethodWritesBothFilesWhenTheOthersFail) {
    env_.config.write(cfg::kScreenshotCaptureMethod, "2");
    failingGrabs_ = 1;  // the engine's first monitor
    runner_.program = WriteNothing;
    ASSERT_EQ(taker().DoTakeScreenshot(kT, {}), 0);
    EXPECT_EQ(programsRun(), std::vector<std::string>{"deskshot"});
    EXPECT_TRUE(logged("trace|TakeScreenshot|Detected screen size 128x48"));
    EXPECT_TRUE(logged("trace|TakeScreenshot|Take screenshot, file saved to " + screenshot()));
    const Result<Image> shot = LoadJpeg(screenshot());
    ASSERT_TRUE(shot) << shot.message();
    EXPECT_EQ(shot->width(), 128);
    EXPECT_EQ(shot->height(), 48);
    EXPECT_GT(shot->row(10)[2], 200) << "left monitor red";
    const Result<Image> thumb = LoadJpeg(thumbnail());
    ASSERT_TRUE(thumb) << thumb.message();
    EXPECT_EQ(thumb->width(), 128);
    EXPECT_EQ(thumb->height(), 102);
}

TEST_F(ScreenshotTakerTest, ProjectWithoutScreenshotsGetsTheNoScreenImages) {
    env_.config.write(cfg::kWebcamOn, "1");
    ASSERT_EQ(taker().DoTakeScreenshot(kT, {.captureNeeded = false}), 0);
    EXPECT_EQ(ReadWholeFile(screenshot()), "NOSCREEN");
    EXPECT_EQ(ReadWholeFile(thumbnail()), "NOSCREEN THUMB");
    EXPECT_EQ(programsRun(), std::vector<std::string>{"camgrab.v5"}) << "only the webcam runs";
    EXPECT_TRUE(logged("Not necessary to capture the screen image for the project"));
}

TEST_F(ScreenshotTakerTest, NoScreenCopyNeverOverwritesAnExistingScreenshot) {
    env_.folder.write("images/screen_" + std::to_string(kT) + ".jpg", "EARLIER");
    ASSERT_EQ(taker().DoTakeScreenshot(kT, {.captureNeeded = false}), 0);
    EXPECT_EQ(ReadWholeFile(screenshot()), "EARLIER");
    EXPECT_EQ(ReadWholeFile(thumbnail()), "NOSCREEN THUMB");
}

TEST_F(ScreenshotTakerTest, BlurReplacesTheScreenshot) {
    runner_.program = [](const CommandLine& c) {
        return fs::path(c.program).filename() == "imgblur" ? Imgblur(c) : Nirshot(c);
    };
    ASSERT_EQ(taker().DoTakeScreenshot(kT, {.needBlur = true, .blurIndex = 7}), 0);
    const auto& blur = runner_.calls.back();
    EXPECT_EQ(blur.command.arguments, (std::vector<std::string>{screenshot(), "7"}));
    EXPECT_EQ(blur.timeoutSeconds, kBlurTimeoutSeconds);
    EXPECT_EQ(LoadJpeg(screenshot())->width(), 8);
    EXPECT_TRUE(logged("Command returns status 0"));
}

TEST_F(ScreenshotTakerTest, FailedOrTimedOutBlurSendsTheNoScreenImagesInstead) {
    const std::function<int(const CommandLine&)> blurs[] = {
        [](const CommandLine&) { return kProcessTimedOut; },
        [](const CommandLine&) { return 0; },  // ended without replacing the file
        [](const CommandLine&) { return kProcessWaitFailed; },
    };
    for (const auto& blur : blurs) {
        runner_.program = [&](const CommandLine& c) {
            return fs::path(c.program).filename() == "imgblur" ? blur(c) : Nirshot(c);
        };
        fs::remove(screenshot());
        fs::remove(thumbnail());
        ASSERT_EQ(taker().DoTakeScreenshot(kT, {.needBlur = true}), 0);
        EXPECT_EQ(ReadWholeFile(screenshot()), "NOSCREEN");
        EXPECT_EQ(ReadWholeFile(thumbnail()), "NOSCREEN THUMB");
    }
}

// The current paths are shared with the other capture thread, which may set them while this
// capture runs: the capture still judges, blurs and replaces its own files only.
TEST_F(ScreenshotTakerTest, AnotherCaptureSettingTheCurrentPathsMeanwhileChangesNothingHere) {
    const int64_t other = kT + 60;
    const std::function<int(const CommandLine&)> blurs[] = {Imgblur, WriteNothing};
    for (const auto& blur : blurs) {
        runner_.calls.clear();
        fs::remove(screenshot());
        fs::remove(thumbnail());
        runner_.program = [&](const CommandLine& c) {
            paths_.set(screenshot(other), thumbnail(other));  // the other capture begins
            return fs::path(c.program).filename() == "imgblur" ? blur(c) : Nirshot(c);
        };
        ASSERT_EQ(taker().DoTakeScreenshot(kT, {.needBlur = true, .blurIndex = 3}), 0);
        EXPECT_EQ(programsRun(), (std::vector<std::string>{"nirshot", "imgblur"}));
        EXPECT_FALSE(logged("Invoking TakeScreenshot2()"))
            << "the screenshot is judged by its own file, so no fall-back runs";
        EXPECT_EQ(runner_.calls.back().command.arguments,
                  (std::vector<std::string>{screenshot(), "3"}));
        EXPECT_TRUE(logged("trace|SS_DoBlurImage|Execute Command to blur image [\"" + screenshot() +
                           "\" 3]"));
        EXPECT_FALSE(fs::exists(screenshot(other)));
        EXPECT_FALSE(fs::exists(thumbnail(other)));
    }
    // The failed blur put the no-screen images in place of this capture's files.
    EXPECT_EQ(ReadWholeFile(screenshot()), "NOSCREEN");
    EXPECT_EQ(ReadWholeFile(thumbnail()), "NOSCREEN THUMB");
}

TEST_F(ScreenshotTakerTest, MonitorTestListsEveryMonitor) {
    ScriptedUi ui;
    int counted = -1;
    RunMonitorTest(tasks_, loop_, ui.ui, taker(), [&counted](int count) { counted = count; });
    ui.answerAll(loop_);
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(ui.ui.boxes.at(0).icon, BoxIcon::Information);
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0],
              "Monitor Information|Number of monitors detected: 2\n\nMonitor #1 -- 64 x 48"
              "\nMonitor #2 -- 64 x 48");
    EXPECT_TRUE(logged("Detected number of monitors = 2"));
}

TEST_F(ScreenshotTakerTest, CaptureTestStoresTheAcceptedMethod) {
    struct Case {
        std::vector<bool> answers;
        const char* stored;
    };
    const Case cases[] = {{{true}, "1"}, {{false, true}, "2"}, {{false, false}, "3"}};
    for (const Case& c : cases) {
        env_.config.write(cfg::kScreenshotCaptureMethod, "3");
        runner_.program = Nirshot;
        ScriptedUi ui;
        ui.answers = c.answers;
        CaptureTestFlow flow({tasks_, loop_, ui.ui, taker(), "help@example.com"});
        flow.start({});
        ui.answerAll(loop_);
        EXPECT_EQ(flow.stage(), CaptureTestFlow::Stage::Idle);
        EXPECT_EQ(env_.config.read(cfg::kScreenshotCaptureMethod), c.stored);
        EXPECT_EQ(ui.opened().size(), c.answers.size());
        EXPECT_EQ(ui.opened().front(), screenshot(test::WebcamHarness::kWebcamTestTime))
            << "the first try is named after the computer's own clock";
        if (c.answers.size() == 2) {
            EXPECT_EQ(ui.opened().back(), screenshot(kT + 5)) << "method 2 uses the server time";
        }
        if (!c.answers.back()) {
            EXPECT_EQ(ui.shown.back(),
                      "It looks that the screen cannot be captured correctly.\nPlease contact "
                      "Tembrix Support (help@example.com).");
        }
    }
}

}  // namespace
}  // namespace tx

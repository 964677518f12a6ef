#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "capture/capture_test_texts.h"
#include "capture/current_paths.h"
#include "capture/image.h"
#include "capture/webcam.h"
#include "foundation/config_store.h"
#include "foundation/logger.h"
#include "foundation/server_time_source.h"
#include "foundation/user_operation_sink.h"
#include "platform/clock.h"
#include "platform/process_runner.h"
#include "platform/screen_source.h"

namespace tx {

// What the current project asks of its screenshots.
struct ScreenshotProjectOptions {
    bool captureNeeded = true;  // false: the no-screen images stand in for the capture
    bool needBlur = false;
    int blurIndex = 5;
};

// How long the blur program may run before the capture counts as not blurred.
inline constexpr int kBlurTimeoutSeconds = 120;

// What the screenshot methods need from the session.
struct ScreenshotSetup {
    ConfigStore& config;
    Logger& log;
    ProcessRunner& runner;
    UserOperationSink& operations;
    Webcam& webcam;
    const ServerTimeSource& serverTime;
    const Clock& clock;
    CurrentPaths& currentPaths;
    // A fresh connection to the screen for each capture (one per thread).
    std::function<std::unique_ptr<ScreenSource>()> screenSource;
    std::string applicationFolder;  // absolute, with the helpers and the no-screen images
    std::string imageFolder;
    // The service's `capturetimeout`; 0 or less gives the default time-out.
    int captureTimeoutSeconds = 0;
};

// Photographs all monitors for one time stamp by the configured method, falling back to the
// others, and leaves "screen_<t>.jpg" and its thumbnail in the image folder.
class ScreenshotTaker {
  public:
    explicit ScreenshotTaker(ScreenshotSetup setup) : s_(std::move(setup)) {}

    // 0 when a screenshot file of non-zero size exists afterwards, -1 otherwise.
    int DoTakeScreenshot(int64_t t, const ScreenshotProjectOptions& project);

    // The four methods; -1 when the file a capture program should have written is missing.
    int TakeScreenshotUsingNirCmd(int64_t t, bool captureNeeded, bool webcam, bool test);
    int TakeScreenshot2(int64_t t, bool captureNeeded, bool webcam, bool test);
    int TakeScreenshot3(int64_t t, bool captureNeeded, bool webcam, bool test);
    int TakeScreenshot(int64_t t, bool captureNeeded, bool webcam, bool test);

    // Runs the blur program on the screenshot; 0 only when it replaced the file in time.
    int SS_DoBlurImage(const std::string& path, int level);

    // The preferences' "Test Monitor(s)": captures every monitor and lists their sizes for the
    // information box the caller shows.
    MonitorTestResult RunMonitorTest();

    // The preferences' "Test Capture", whose questions the caller asks. The first try: method 1
    // with the test flag, its time stamp the computer's own clock now.
    CaptureTestShot CaptureTestFirstTry();
    // The second try, after the first was refused: method 2 with the test flag and the first
    // try's time stamp (method 2 then names its files after the server time).
    CaptureTestShot CaptureTestSecondTry(int64_t t);
    // Keeps the method whose capture the user accepted.
    void StoreCaptureMethod(int method);

  private:
    struct Frame {
        int64_t t = 0;
        std::string screenshot;
        std::string thumbnail;
    };

    Frame beginFrame(int64_t t);
    int inFrame(const char* name, int64_t t, bool captureNeeded, bool webcam,
                const std::function<int(const Frame&)>& capture);
    int inTestableFrame(const char* name, int64_t t, bool captureNeeded, bool webcam, bool test,
                        const std::function<int(const Frame&)>& capture);
    int captureWithNirshot(const Frame& frame);
    int captureInProcess(const Frame& frame);
    int captureWithDeskshot(const Frame& frame);
    void captureBasic(ScreenSource& source, const MonitorRect& area, const Frame& frame);
    void convertToJpeg(const char* name, const ImageView& pixels, const Frame& frame,
                       const std::string& bitmapPath);
    void reportConversion(const char* name, const Status& jpeg, const Frame& frame,
                          const std::string& bitmapPath);
    bool copyNoScreenImages(const Frame& frame, bool overwrite);
    void takeWebcamImage(int64_t t);
    int runCaptureProgram(const CommandLine& command, const std::string& fileName);
    int runMethod(int method, const Frame& frame, bool captureNeeded, bool webcam);
    void replaceWithNoScreenImages(const Frame& frame);
    void trace(const char* function, const std::string& message);

    ScreenshotSetup s_;
};

}  // namespace tx

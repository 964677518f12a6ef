#include "capture/screenshot_taker.h"

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "capture/bitmap_file.h"
#include "capture/capture_engine.h"
#include "capture/capture_marker.h"
#include "capture/capture_timeout.h"
#include "capture/image_file_names.h"
#include "capture/jpeg_file.h"
#include "capture/screenshot_files.h"
#include "capture/thumbnail.h"
#include "foundation/data_folders.h"

namespace tx {
namespace {

namespace fs = std::filesystem;

int64_t FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

bool CopyFile(const std::string& from, const std::string& to, bool overwrite) {
    std::error_code ec;
    const auto options =
        overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::skip_existing;
    return fs::copy_file(from, to, options, ec) && !ec;
}

// Identifies one version of a file, to tell whether a program replaced it.
struct FileVersion {
    ino_t inode = 0;
    int64_t modifiedNs = -1;
    friend bool operator==(const FileVersion&, const FileVersion&) = default;
};

FileVersion VersionOf(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        return {};
    }
    return {info.st_ino,
            static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

std::string MethodLogName(int method) {
    switch (method) {
        case 1:
            return "TakeScreenshotN";
        case 2:
            return "TakeScreenshot2";
        case 3:
            return "TakeScreenshot3";
        default:
            return "TakeScreenshot";
    }
}

}  // namespace

void ScreenshotTaker::trace(const char* function, const std::string& message) {
    s_.log.trace(function, message);
}

ScreenshotTaker::Frame ScreenshotTaker::beginFrame(int64_t t) {
    Frame frame{t, ScreenshotPath(s_.imageFolder, t), ThumbnailPath(s_.imageFolder, t)};
    s_.currentPaths.set(frame.screenshot, frame.thumbnail);
    return frame;
}

bool ScreenshotTaker::copyNoScreenImages(const Frame& frame, bool overwrite) {
    const bool screenshot =
        CopyFile(JoinPath(s_.applicationFolder, kNoScreenImage), frame.screenshot, overwrite);
    const bool thumbnail =
        CopyFile(JoinPath(s_.applicationFolder, kNoScreenThumbnail), frame.thumbnail, overwrite);
    return screenshot && thumbnail;
}

void ScreenshotTaker::takeWebcamImage(int64_t t) {
    s_.webcam.TakeWebcamShotWrapper(t);
}

// Runs a capture program with the capture time-out; a failure is logged and reported as a user
// operation, and the caller then decides by the program's output file.
int ScreenshotTaker::runCaptureProgram(const CommandLine& command, const std::string& fileName) {
    const int result =
        s_.runner.ExecuteCommand(command, CaptureTimeoutSeconds(s_.captureTimeoutSeconds));
    if (result != kProcessEnded) {
        const std::string failure =
            "Execute (" + fileName + ") failed (status=" + std::to_string(result) + ")";
        trace("ExecuteCommand", failure);
        s_.operations.addUserOperation("capture", failure);
    }
    return result;
}

// The frame the three configurable methods share: the file names, the no-screen images when the
// project wants no screenshot, the method's own capture, and the webcam image.
int ScreenshotTaker::inFrame(const char* name, int64_t t, bool captureNeeded, bool webcam,
                             const std::function<int(const Frame&)>& capture) {
    const Frame frame = beginFrame(t);
    if (!captureNeeded) {
        copyNoScreenImages(frame, false);
        trace(name, "Not necessary to capture the screen image for the project");
    } else {
        trace(name, "Before capturing the screen");
        if (capture(frame) != 0) {
            return -1;
        }
        trace(name, "Take screenshot, file saved to " + frame.screenshot);
    }
    if (webcam) {
        takeWebcamImage(t);
    }
    return 0;
}

int ScreenshotTaker::TakeScreenshotUsingNirCmd(int64_t t, bool captureNeeded, bool webcam, bool) {
    return inFrame("TakeScreenshotN", t, captureNeeded, webcam,
                   [this](const Frame& frame) { return captureWithNirshot(frame); });
}

// The frame of methods 2 and 3, which honour the test flag: a test capture is named after the
// server time, always captures and takes no webcam image.
int ScreenshotTaker::inTestableFrame(const char* name, int64_t t, bool captureNeeded, bool webcam,
                                     bool test, const std::function<int(const Frame&)>& capture) {
    if (test) {
        t = s_.serverTime.serverNow();
        captureNeeded = true;
        webcam = false;
    }
    return inFrame(name, t, captureNeeded, webcam, capture);
}

int ScreenshotTaker::TakeScreenshot2(int64_t t, bool captureNeeded, bool webcam, bool test) {
    return inTestableFrame("TakeScreenshot2", t, captureNeeded, webcam, test,
                           [this](const Frame& frame) { return captureInProcess(frame); });
}

int ScreenshotTaker::TakeScreenshot3(int64_t t, bool captureNeeded, bool webcam, bool test) {
    return inTestableFrame("TakeScreenshot3", t, captureNeeded, webcam, test,
                           [this](const Frame& frame) { return captureWithDeskshot(frame); });
}

int ScreenshotTaker::captureWithNirshot(const Frame& frame) {
    constexpr const char* kName = "TakeScreenshotN";
    MonitorRect area;
    if (auto source = s_.screenSource(); source && source->open()) {
        if (auto monitors = source->monitors()) {
            area = VirtualScreenOf(monitors.value());
        }
    }
    const CommandLine command{
        JoinPath(s_.applicationFolder, "nirshot"),
        {"savescreenshot", frame.screenshot, std::to_string(area.left), std::to_string(area.top),
         std::to_string(area.width()), std::to_string(area.height())},
        {1}};
    const int result = runCaptureProgram(command, "nirshot");
    trace(kName, "call nirshot (timeout: " +
                     std::to_string(CaptureTimeoutSeconds(s_.captureTimeoutSeconds)) +
                     ") param: " + command.argumentText() + ", result: " + std::to_string(result));
    if (!FileExists(frame.screenshot)) {
        trace(kName, "File not found: " + frame.screenshot);
        return -1;
    }
    trace(kName, "File found: " + frame.screenshot);
    if (auto image = LoadJpeg(frame.screenshot)) {
        (void)SaveHalftoneThumbnail(image->view(), frame.thumbnail);
    }
    return 0;
}

int ScreenshotTaker::captureInProcess(const Frame& frame) {
    constexpr const char* kName = "TakeScreenshot2";
    auto source = s_.screenSource();
    Result<BitmapFile> bitmap = source
                                    ? CaptureVirtualScreen(*source)
                                    : Result<BitmapFile>::fail("CDisplayHandlesPool: GetDC failed");
    if (!bitmap) {
        trace(kName, bitmap.message());
        return -1;
    }
    trace(kName, "After capturing the screen");
    const std::string bitmapPath = ScreenshotPath(s_.imageFolder, frame.t, ".bmp");
    if (Status saved = SaveVectorToFile(bitmapPath, bitmap->bytes()); !saved) {
        trace(kName, saved.message());
    } else {
        trace(kName, "Saved the vector to file " + bitmapPath);
    }
    // The JPEG and the thumbnail are made from the image in memory, which holds the same pixels
    // as the file.
    const ScreenshotFilesResult files =
        SaveScreenshotFiles(bitmap->view(), frame.screenshot, frame.thumbnail);
    if (!files.thumbnail) {
        trace(kName, "No thumbnail: " + files.thumbnail.message());
    }
    reportConversion(kName, files.screenshot, frame, bitmapPath);
    return 0;
}

int ScreenshotTaker::captureWithDeskshot(const Frame& frame) {
    constexpr const char* kName = "TakeScreenshot3";
    const std::string bitmapPath = ScreenshotPath(s_.imageFolder, frame.t, ".bmp");
    RemoveFile(bitmapPath);  // an old file must never pass for this capture
    const CommandLine command{
        JoinPath(s_.applicationFolder, "deskshot"), {bitmapPath, std::string(kCaptureMarker)}, {0}};
    const int result = runCaptureProgram(command, "deskshot");
    trace(kName, "Execute Command (timeout: " +
                     std::to_string(CaptureTimeoutSeconds(s_.captureTimeoutSeconds)) +
                     ") returns status " + std::to_string(result));
    if (!FileExists(bitmapPath)) {
        trace(kName, "File not found: " + bitmapPath);
        return -1;
    }
    trace(kName, "File found: " + bitmapPath);
    auto image = LoadImageFile(bitmapPath);
    if (!image) {
        trace(kName, image.message());
        RemoveFile(bitmapPath);
        return 0;
    }
    (void)SaveHalftoneThumbnail(image->view(), frame.thumbnail);
    convertToJpeg(kName, image->view(), frame, bitmapPath);
    return 0;
}

// Writes the screenshot JPEG from the captured pixels and removes the bitmap file.
void ScreenshotTaker::convertToJpeg(const char* name, const ImageView& pixels, const Frame& frame,
                                    const std::string& bitmapPath) {
    reportConversion(name, SaveJpeg(frame.screenshot, pixels), frame, bitmapPath);
}

void ScreenshotTaker::reportConversion(const char* name, const Status& jpeg, const Frame& frame,
                                       const std::string& bitmapPath) {
    if (!jpeg) {
        trace(name, jpeg.message());
    }
    trace(name, "Converted bmp to jpg file " + frame.screenshot +
                    " (FileExists=" + std::to_string(FileExists(frame.screenshot) ? 1 : 0) + ")");
    RemoveFile(bitmapPath);
}

int ScreenshotTaker::TakeScreenshot(int64_t t, bool, bool, bool) {
    constexpr const char* kName = "TakeScreenshot";
    const Frame frame = beginFrame(t);
    trace(kName, "Ready to take screenshot");
    auto source = s_.screenSource();
    Result<std::vector<MonitorRect>> monitors =
        source && source->open() ? source->monitors()
                                 : Result<std::vector<MonitorRect>>::fail("no screen");
    if (monitors) {
        const MonitorRect area = VirtualScreenOf(monitors.value());
        trace(kName, "Detected screen size " + std::to_string(area.width()) + "x" +
                         std::to_string(area.height()));
        captureBasic(*source, area, frame);
    } else {
        trace(kName, monitors.message());
    }
    if (s_.config.readYesNo(cfg::kWebcamOn, cfg::kDefaultWebcamOn)) {
        s_.webcam.TakeWebcamShotUsingExternalCommand(t);
    }
    return 0;
}

// The basic method's capture of `area` into one image, then its screenshot and thumbnail; a
// failure is logged and leaves the files missing.
void ScreenshotTaker::captureBasic(ScreenSource& source, const MonitorRect& area,
                                   const Frame& frame) {
    constexpr const char* kName = "TakeScreenshot";
    std::optional<Image> image = AllocateImage(area);
    if (!image) {
        trace(kName, "CreateCompatibleBitmap failed");
        return;
    }
    if (Status grabbed = source.capture(area, image->row(0), image->pitch()); !grabbed) {
        trace(kName, grabbed.message());
        return;
    }
    trace(kName, "Created bitmap of the screenshot");
    trace(kName, "Saved bitmap of the screenshot");
    const ScreenshotFilesResult files =
        SaveScreenshotFiles(image->view(), frame.screenshot, frame.thumbnail);
    if (files.screenshot) {
        trace(kName, "Take screenshot, file saved to " + frame.screenshot);
    } else {
        trace(kName, files.screenshot.message());
    }
}

// The current paths are shared with captures on other threads: a run is judged by its own files,
// whatever another capture has set them to meanwhile.
int ScreenshotTaker::runMethod(int method, const Frame& frame, bool captureNeeded, bool webcam) {
    int status = 0;
    switch (method) {
        case 1:
            status = TakeScreenshotUsingNirCmd(frame.t, captureNeeded, webcam, false);
            break;
        case 2:
            status = TakeScreenshot2(frame.t, captureNeeded, webcam, false);
            break;
        case 3:
            status = TakeScreenshot3(frame.t, captureNeeded, webcam, false);
            break;
        default:
            status = TakeScreenshot(frame.t, captureNeeded, webcam, false);
            break;
    }
    const int64_t size = FileSize(frame.screenshot);
    trace("DoTakeScreenshot", "Invoking " + MethodLogName(method) + "(), status=" +
                                  std::to_string(status) + ", filesize=" + std::to_string(size) +
                                  ", thumbsize=" + std::to_string(FileSize(frame.thumbnail)));
    return status == -1 || size == 0 ? -1 : 0;
}

int ScreenshotTaker::DoTakeScreenshot(int64_t t, const ScreenshotProjectOptions& project) {
    const bool webcam = s_.config.readYesNo(cfg::kWebcamOn, cfg::kDefaultWebcamOn);
    int method =
        s_.config.readNumber(cfg::kScreenshotCaptureMethod, cfg::kDefaultScreenshotCaptureMethod);
    if (method < 1 || method > 3) {
        method = 1;
    }
    trace("DoTakeScreenshot", "nMethod=" + std::to_string(method));

    // Without the test flag every method names its files after `t`: these are the files of this
    // capture, which it judges, blurs and replaces.
    const Frame frame{t, ScreenshotPath(s_.imageFolder, t), ThumbnailPath(s_.imageFolder, t)};
    const int fallback = method == 2 ? 3 : 2;
    int status = runMethod(method, frame, project.captureNeeded, webcam);
    if (status != 0) {
        status = runMethod(fallback, frame, project.captureNeeded, webcam);
    }
    if (status != 0) {
        status = runMethod(0, frame, project.captureNeeded, webcam);
    }
    if (status == 0 && project.needBlur &&
        SS_DoBlurImage(frame.screenshot, project.blurIndex) != 0) {
        replaceWithNoScreenImages(frame);
    }
    return status;
}

// A screenshot that should have been blurred never leaves unblurred: the no-screen images take
// its place.
void ScreenshotTaker::replaceWithNoScreenImages(const Frame& frame) {
    const bool replaced = copyNoScreenImages(frame, true);
    trace("DoTakeScreenshot", replaced ? "Blur failed: the no-screen images replace the capture"
                                       : "Blur failed and the no-screen images could not be "
                                         "copied: the capture is removed");
    if (!replaced) {
        RemoveFile(frame.screenshot);
        RemoveFile(frame.thumbnail);
    }
}

int ScreenshotTaker::SS_DoBlurImage(const std::string& path, int level) {
    constexpr const char* kName = "SS_DoBlurImage";
    const CommandLine command{
        JoinPath(s_.applicationFolder, "imgblur"), {path, std::to_string(level)}, {0}};
    trace(kName, "Execute Command to blur image [" + command.argumentText() + "]");
    const FileVersion before = VersionOf(path);
    int result = s_.runner.ExecuteCommand(command, kBlurTimeoutSeconds);
    trace(kName, "Command returns status " + std::to_string(result));
    // The program's exit code is not read: a blur counts only when it replaced the file.
    if (result == kProcessEnded && (VersionOf(path) == before || FileSize(path) == 0)) {
        result = kProcessWaitFailed;
    }
    return result;
}

MonitorTestResult ScreenshotTaker::RunMonitorTest() {
    constexpr const char* kName = "[OnBnClickedButtonTestMonitor]";
    trace(kName, "About to detect number of monitors");
    std::vector<std::string> sizes;
    if (auto source = s_.screenSource()) {
        if (auto pool = CDisplayHandlesPool::Create(*source)) {
            sizes = MonitorSizeTexts(pool.value());
        } else {
            trace(kName, pool.message());
        }
    }
    const int count = static_cast<int>(sizes.size());
    trace(kName, "Detected number of monitors = " + std::to_string(count));
    std::string text = "Number of monitors detected: " + std::to_string(count) + "\n";
    for (int i = 0; i < count; ++i) {
        text += "\nMonitor #" + std::to_string(i + 1) + " -- " + sizes[static_cast<size_t>(i)];
    }
    return MonitorTestResult{count, text};
}

CaptureTestShot ScreenshotTaker::CaptureTestFirstTry() {
    const int64_t t = s_.clock.wallSeconds();
    TakeScreenshotUsingNirCmd(t, true, false, true);
    return CaptureTestShot{t, s_.currentPaths.get().screenshot};
}

CaptureTestShot ScreenshotTaker::CaptureTestSecondTry(int64_t t) {
    TakeScreenshot2(t, true, false, true);
    return CaptureTestShot{t, s_.currentPaths.get().screenshot};
}

void ScreenshotTaker::StoreCaptureMethod(int method) {
    s_.config.write(cfg::kScreenshotCaptureMethod, std::to_string(method));
}

}  // namespace tx

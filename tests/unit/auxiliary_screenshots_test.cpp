#include "engine/auxiliary_screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "capture/image_file_names.h"
#include "engine/slot_image_files.h"
#include "engine/thread_task_runner.h"
#include "queue/request_cache.h"
#include "queue/request_file_names.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/faulty_file_io.h"
#include "tests/support/files.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

constexpr int64_t kNow = 1790000123;

class AuxiliaryScreenshotsTest : public ::testing::Test {
  protected:
    AuxiliaryScreenshotsTest() {
        std::filesystem::create_directories(cacheFolder_);
        std::filesystem::create_directories(imageFolder_);
        clock_.now = kNow;
    }

    std::string requestPath(int64_t t) const {
        return AuxiliaryRequestFilePath(cacheFolder_, "12", t);
    }

    // Leaves the images of `t` (a broken screenshot when failing) and notes whether a sender
    // pass at this moment would list the shot's request.
    int capture(int64_t t, const ScreenshotProjectOptions& project) {
        const std::vector<std::string> pass = cache_.listPass("12");
        std::lock_guard lock(mutex_);
        captures_.push_back(t);
        listedDuringCapture_.push_back(std::find(pass.begin(), pass.end(), requestPath(t)) !=
                                       pass.end());
        blurRequested_ = project.needBlur;
        test::WriteWholeFile(ScreenshotPath(imageFolder_, t), failCapture_ ? "" : "blurred");
        test::WriteWholeFile(ThumbnailPath(imageFolder_, t), "thumbnail");
        return failCapture_ ? -1 : 0;
    }

    bool screenshotExists(int64_t t) const { return images_.screenshotExists(std::to_string(t)); }

    test::TempFolder folder_;
    const std::string cacheFolder_ = folder_ / "req_cache";
    const std::string imageFolder_ = folder_ / "images";
    AuxiliaryHistory history_;
    test::FakeServerTime clock_;
    test::FaultyFileIo files_;
    test::RecordingLogger log_;
    RequestCache cache_{cacheFolder_, SystemFileIo(), log_};
    SlotImageFiles images_{imageFolder_, SystemFileIo()};
    AuxiliaryCaptureRecorder recorder_{{cacheFolder_, history_, clock_, files_, log_}};
    CaptureLogTimes logTimes_;
    std::mutex mutex_;
    std::vector<int64_t> captures_;
    std::vector<bool> listedDuringCapture_;
    bool blurRequested_ = false;
    bool failCapture_ = false;
    ThreadTaskRunner runner_;
    AuxiliaryScreenshots shots_{
        {recorder_, logTimes_, images_, clock_,
         [this](int64_t t, const ScreenshotProjectOptions& project) { return capture(t, project); },
         runner_, log_}};
};

// The sender never finds the request of a shot whose images are not final (not yet taken or
// not yet blurred); once the capture is over the request is there, whole.
TEST_F(AuxiliaryScreenshotsTest, TheRequestAppearsWholeOnlyAfterTheCapture) {
    ScreenshotProjectOptions blurred;
    blurred.needBlur = true;
    shots_.DoAuxiliaryScreenShotCaptureThread({"12", "34", blurred});
    ASSERT_EQ(captures_, (std::vector<int64_t>{kNow}));
    EXPECT_TRUE(blurRequested_);
    EXPECT_EQ(listedDuringCapture_, (std::vector<bool>{false}));
    ASSERT_EQ(cache_.listPass("12"), (std::vector<std::string>{requestPath(kNow)}));
    const LoadedRequest loaded = cache_.load(requestPath(kNow));
    ASSERT_EQ(loaded.state, LoadedRequest::State::Loaded);
    EXPECT_EQ(loaded.request.action, "uploadscreen_aux");
    EXPECT_EQ(loaded.request.logTime, std::to_string(kNow));
    EXPECT_EQ(loaded.request.fileId, "12_" + std::to_string(kNow));
    EXPECT_TRUE(screenshotExists(kNow));
    EXPECT_EQ(history_.detach(),
              (std::vector<AuxiliaryItem>{{std::to_string(kNow), "12_" + std::to_string(kNow)}}));
}

// Shots due in the same second are taken under distinct time stamps, each request stored after
// its own capture.
TEST_F(AuxiliaryScreenshotsTest, ShotsDueInOneSecondTakeDistinctSeconds) {
    for (int n = 0; n < 3; ++n) {
        shots_.start({"12", "34", {}});
    }
    runner_.joinAll();
    std::sort(captures_.begin(), captures_.end());
    EXPECT_EQ(captures_, (std::vector<int64_t>{kNow, kNow + 1, kNow + 2}));
    EXPECT_EQ(listedDuringCapture_, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(cache_.listPass("12"),
              (std::vector<std::string>{requestPath(kNow), requestPath(kNow + 1),
                                        requestPath(kNow + 2)}));
    EXPECT_EQ(history_.detach().size(), 3u);
}

// A second another capture holds, under way or stored, moves the shot on to the next free
// second; another user's files do not count, and nothing of the others is touched.
TEST_F(AuxiliaryScreenshotsTest, AShotPassesOverSecondsOtherCapturesHold) {
    const struct {
        const char* name;
        bool slotCaptureUnderWay;
        std::vector<std::string> stored;
        int64_t expected;
    } cases[] = {
        {"free second", false, {}, kNow},
        {"another user's files", false, {"req_99_1790000123.xml", "req_99_1790000123a.xml"}, kNow},
        {"a slot capture under way", true, {}, kNow + 1},
        {"a screen record of that second", false, {"req_12_1790000123.xml"}, kNow + 1},
        {"an auxiliary request of that second", false, {"req_12_1790000123a.xml"}, kNow + 1},
        {"a run of taken seconds",
         true,
         {"req_12_1790000124.xml", "req_12_1790000125a.xml"},
         kNow + 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(cacheFolder_);
        std::filesystem::create_directories(cacheFolder_);
        for (const std::string& name : c.stored) {
            folder_.write("req_cache/" + name, "taken");
        }
        CaptureLogTimes logTimes;
        if (c.slotCaptureUnderWay) {
            ASSERT_EQ(logTimes.reserve(kNow), kNow);
        }
        captures_.clear();
        (void)history_.detach();
        AuxiliaryScreenshots shots{{recorder_, logTimes, images_, clock_,
                                    [this](int64_t t, const ScreenshotProjectOptions& project) {
                                        return capture(t, project);
                                    },
                                    runner_, log_}};
        shots.DoAuxiliaryScreenShotCaptureThread({"12", "34", {}});
        EXPECT_EQ(captures_, (std::vector<int64_t>{c.expected}));
        EXPECT_TRUE(test::FileExists(requestPath(c.expected)));
        EXPECT_EQ(history_.detach(),
                  (std::vector<AuxiliaryItem>{
                      {std::to_string(c.expected), "12_" + std::to_string(c.expected)}}));
        for (const std::string& name : c.stored) {
            EXPECT_EQ(test::ReadWholeFile(cacheFolder_ + "/" + name), "taken");
        }
    }
}

// The request of a failed capture is stored all the same, and its screenshot is really gone:
// the sender sets it aside as one whose screenshot is missing.
TEST_F(AuxiliaryScreenshotsTest, AFailedCaptureLeavesARequestWhoseScreenshotIsGone) {
    failCapture_ = true;
    shots_.DoAuxiliaryScreenShotCaptureThread({"12", "34", {}});
    EXPECT_EQ(cache_.listPass("12"), (std::vector<std::string>{requestPath(kNow)}));
    EXPECT_FALSE(screenshotExists(kNow));
    EXPECT_FALSE(test::FileExists(ThumbnailPath(imageFolder_, kNow)));
    EXPECT_EQ(history_.detach().size(), 1u);
}

TEST_F(AuxiliaryScreenshotsTest, AShotWhoseRequestCannotBeStoredLeavesNoImages) {
    files_.setDiskFull(true);
    shots_.DoAuxiliaryScreenShotCaptureThread({"12", "34", {}});
    EXPECT_EQ(captures_.size(), 1u);
    EXPECT_TRUE(cache_.listAll("12").empty());
    EXPECT_FALSE(screenshotExists(kNow));
    EXPECT_FALSE(test::FileExists(ThumbnailPath(imageFolder_, kNow)));
    EXPECT_TRUE(history_.detach().empty());
    EXPECT_TRUE(log_.contains("The screenshot is dropped, its request was not stored"));
}

}  // namespace
}  // namespace tx

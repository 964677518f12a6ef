#include "engine/auxiliary_screenshots.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/thread_task_runner.h"
#include "queue/request_file_names.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/faulty_file_io.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

class AuxiliaryScreenshotsTest : public ::testing::Test {
  protected:
    AuxiliaryScreenshotsTest() {
        std::filesystem::create_directories(cacheFolder_);
        clock_.now = 1790000123;
    }

    // Captures note their time stamp and whether its request was already stored.
    int capture(int64_t t, const ScreenshotProjectOptions& project) {
        std::lock_guard lock(mutex_);
        captures_.push_back(t);
        requestStoredFirst_.push_back(
            std::filesystem::exists(AuxiliaryRequestFilePath(cacheFolder_, "12", t)));
        blurRequested_ = project.needBlur;
        return 0;
    }

    test::TempFolder folder_;
    const std::string cacheFolder_ = folder_ / "req_cache";
    AuxiliaryHistory history_;
    test::FakeServerTime clock_;
    test::FaultyFileIo files_;
    test::RecordingLogger log_;
    AuxiliaryCaptureRecorder recorder_{{cacheFolder_, history_, clock_, files_, log_}};
    std::mutex mutex_;
    std::vector<int64_t> captures_;
    std::vector<bool> requestStoredFirst_;
    bool blurRequested_ = false;
    ThreadTaskRunner runner_;
    AuxiliaryScreenshots shots_{
        recorder_, clock_,
        [this](int64_t t, const ScreenshotProjectOptions& project) { return capture(t, project); },
        runner_, log_};
};

// Shots due in the same second are taken under distinct time stamps, each after its request.
TEST_F(AuxiliaryScreenshotsTest, EachShotStoresItsRequestBeforeItsCapture) {
    ScreenshotProjectOptions blurred;
    blurred.needBlur = true;
    for (int n = 0; n < 3; ++n) {
        shots_.start({"12", "34", blurred});
    }
    runner_.joinAll();
    std::sort(captures_.begin(), captures_.end());
    EXPECT_EQ(captures_, (std::vector<int64_t>{1790000123, 1790000124, 1790000125}));
    EXPECT_EQ(requestStoredFirst_, (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(blurRequested_);
    EXPECT_EQ(history_.detach().size(), 3u);
}

TEST_F(AuxiliaryScreenshotsTest, NoCaptureWithoutAStoredRequest) {
    files_.setDiskFull(true);
    shots_.DoAuxiliaryScreenShotCaptureThread({"12", "34", {}});
    EXPECT_TRUE(captures_.empty());
    EXPECT_TRUE(history_.detach().empty());
    EXPECT_TRUE(log_.contains("No capture, the request was not stored"));
}

}  // namespace
}  // namespace tx

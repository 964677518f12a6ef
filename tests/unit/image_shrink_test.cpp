#include "capture/image_shrink.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "capture/jpeg_file.h"
#include "tests/support/image_pixels.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

constexpr int64_t kTime = 1700000400;

class ShrinkImageTest : public ::testing::Test {
  protected:
    std::string screenshot() const { return folder_ / "screen_1700000400.jpg"; }
    std::string temporary() const { return folder_ / "screentemp_1700000400.jpg"; }
    std::string thumbnail() const { return folder_ / "screen_1700000400_thumb.jpg"; }

    void writeScreenshot(int width, int height) {
        ASSERT_TRUE(SaveJpeg(screenshot(), test::Uniform(width, height, {40, 90, 160}).view()));
        folder_.write("screen_1700000400_thumb.jpg", "thumbnail");
        original_ = test::ReadWholeFile(screenshot());
    }

    void shrink(double ratio) { SS_DoShrinkImageSize(folder_.path() + "/", kTime, ratio, log_); }

    void expectScreenshotUnchanged() const {
        EXPECT_EQ(test::ReadWholeFile(screenshot()), original_);
        EXPECT_FALSE(std::filesystem::exists(temporary()));
    }

    test::TempFolder folder_;
    test::RecordingLogger log_;
    std::string original_;
};

TEST_F(ShrinkImageTest, RatioOfOneLeavesEverythingAsItIs) {
    writeScreenshot(320, 200);
    shrink(1.0);
    expectScreenshotUnchanged();
    EXPECT_EQ(log_.lines(),
              std::vector<std::string>{"main|SS_DoShrinkImageSize|Copying file from " +
                                       screenshot() + " to " + temporary()});
}

TEST_F(ShrinkImageTest, SidesAreScaledAndTruncated) {
    struct Case {
        int width, height;
        double ratio;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {1920, 1080, 0.5, 960, 540},
        {1366, 768, 0.333, 454, 255},  // 454.878 and 255.744
        {1000, 10, 0.15, 150, 1},      // 1.5 rows
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.ratio));
        writeScreenshot(c.width, c.height);
        shrink(c.ratio);
        const Result<Image> shrunk = LoadJpeg(screenshot());
        ASSERT_TRUE(shrunk) << shrunk.message();
        EXPECT_EQ(shrunk->width(), c.expectedWidth);
        EXPECT_EQ(shrunk->height(), c.expectedHeight);
        EXPECT_LE(test::LargestDifference(
                      *shrunk, test::Uniform(c.expectedWidth, c.expectedHeight, {40, 90, 160})),
                  4);
        // The shrunk copy replaced the screenshot and is gone; the thumbnail is untouched.
        EXPECT_FALSE(std::filesystem::exists(temporary()));
        EXPECT_EQ(test::ReadWholeFile(thumbnail()), "thumbnail");
        EXPECT_TRUE(log_.contains("|SS_DoShrinkImageSize|Copying file from " + screenshot() +
                                  " to " + temporary()));
    }
}

TEST_F(ShrinkImageTest, UnusableRatioLeavesTheScreenshotAndLogs) {
    for (double ratio : {0.0, -0.5, 0.0001, 1e9}) {
        SCOPED_TRACE(ratio);
        writeScreenshot(1366, 768);
        test::RecordingLogger log;
        SS_DoShrinkImageSize(folder_.path(), kTime, ratio, log);
        expectScreenshotUnchanged();
        EXPECT_EQ(log.lines().size(), 2u);
    }
}

TEST_F(ShrinkImageTest, MissingOrDamagedScreenshotIsLoggedAndLeftAlone) {
    shrink(0.5);
    EXPECT_FALSE(std::filesystem::exists(screenshot()));
    EXPECT_FALSE(std::filesystem::exists(temporary()));
    EXPECT_TRUE(log_.contains("Cannot load the screenshot"));

    folder_.write("screen_1700000400.jpg", "not an image");
    shrink(0.5);
    EXPECT_EQ(test::ReadWholeFile(screenshot()), "not an image");
    EXPECT_FALSE(std::filesystem::exists(temporary()));
}

}  // namespace
}  // namespace tx

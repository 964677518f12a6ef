// The blur program, run as the client runs it: imgblur <path> <level>.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "capture/jpeg_file.h"
#include "tests/support/image_pixels.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kEdge = kWidth / 2;

class ImgBlurTest : public ::testing::Test {
  protected:
    // Black on the left, white on the right: one sharp vertical edge.
    std::string writeEdgeImage(const std::string& name) const {
        Image image = test::Uniform(kWidth, kHeight, {0, 0, 0});
        for (int y = 0; y < kHeight; ++y) {
            for (int x = kEdge; x < kWidth; ++x) {
                test::SetPixel(image, x, y, {255, 255, 255});
            }
        }
        const std::string path = folder_ / name;
        EXPECT_TRUE(SaveJpeg(path, image.view()));
        return path;
    }

    static int blur(const std::string& path, const std::string& level) {
        return test::RunProgram(std::string(TX_APP_FOLDER) + "imgblur", {path, level});
    }

    // The largest step between neighbouring pixels of the middle row: the softer the edge,
    // the smaller the step.
    static int SteepestStep(const std::string& path) {
        const Result<Image> image = LoadJpeg(path);
        EXPECT_TRUE(image) << image.message();
        if (!image) {
            return -1;
        }
        EXPECT_EQ(image->width(), kWidth);
        EXPECT_EQ(image->height(), kHeight);
        int steepest = 0;
        for (int x = 1; x < kWidth; ++x) {
            const int step = std::abs(test::PixelAt(*image, x, kHeight / 2)[1] -
                                      test::PixelAt(*image, x - 1, kHeight / 2)[1]);
            steepest = std::max(steepest, step);
        }
        return steepest;
    }

    test::TempFolder folder_;
};

TEST_F(ImgBlurTest, BlurGrowsWithTheLevel) {
    const std::string untouched = writeEdgeImage("original.jpg");
    const std::string light = writeEdgeImage("screen_1.jpg");
    const std::string lightest = writeEdgeImage("screen_0.jpg");
    const std::string strong = writeEdgeImage("screen_10.jpg");
    ASSERT_EQ(blur(light, "1"), 0);
    ASSERT_EQ(blur(lightest, "-3"), 0);  // still a light blur
    ASSERT_EQ(blur(strong, "10"), 0);

    const int sharp = SteepestStep(untouched);
    EXPECT_GT(sharp, 200);
    EXPECT_LT(SteepestStep(light), sharp / 2);
    EXPECT_LT(SteepestStep(lightest), sharp / 2);
    EXPECT_LT(SteepestStep(strong), SteepestStep(light) / 2);
    // Only the named file is replaced; nothing else stays behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                            std::filesystem::directory_iterator()),
              4);
}

TEST_F(ImgBlurTest, FailuresExitWithOneAndLeaveFilesAsTheyWere) {
    const std::string missing = folder_ / "screen_600.jpg";
    EXPECT_EQ(blur(missing, "5"), 1);
    EXPECT_FALSE(std::filesystem::exists(missing));

    const std::string image = writeEdgeImage("screen_700.jpg");
    const std::string before = test::ReadWholeFile(image);
    for (const char* level : {"", "five", "5x", "99999999999"}) {
        EXPECT_EQ(blur(image, level), 1) << level;
    }
    EXPECT_EQ(test::ReadWholeFile(image), before);

    const std::string text = folder_.write("screen_800.jpg", "not a picture");
    EXPECT_EQ(blur(text, "5"), 1);
    EXPECT_EQ(test::ReadWholeFile(text), "not a picture");

    EXPECT_EQ(test::RunProgram(std::string(TX_APP_FOLDER) + "imgblur", {image}), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                            std::filesystem::directory_iterator()),
              2);
}

}  // namespace
}  // namespace tx

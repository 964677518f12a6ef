#include "capture/thumbnail.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "capture/image_scaling.h"
#include "capture/jpeg_file.h"
#include "tests/support/image_pixels.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

struct Size {
    int width, height;
};

class ThumbnailTest : public ::testing::Test {
  protected:
    void expectThumbnailOf(const std::string& path, const test::Bgr& colour) const {
        const Result<Image> thumbnail = LoadJpeg(path);
        ASSERT_TRUE(thumbnail) << thumbnail.message();
        EXPECT_EQ(thumbnail->width(), kThumbnailWidth);
        EXPECT_EQ(thumbnail->height(), kThumbnailHeight);
        EXPECT_LE(test::LargestDifference(*thumbnail,
                                          test::Uniform(kThumbnailWidth, kThumbnailHeight, colour)),
                  4);
    }

    test::TempFolder folder_;
};

TEST_F(ThumbnailTest, AreaAverageThumbnailOfScreens) {
    for (const Size& size : {Size{1920, 1080}, Size{3840, 1080}, Size{100, 80}}) {
        const std::string path = folder_ / ("thumb_" + std::to_string(size.width) + ".jpg");
        ASSERT_TRUE(SaveAreaAverageThumbnail(
            test::Uniform(size.width, size.height, {30, 60, 90}).view(), path));
        expectThumbnailOf(path, {30, 60, 90});
    }
}

TEST_F(ThumbnailTest, NoAreaAverageThumbnailWhenOneSideGrowsAndTheOtherShrinks) {
    const std::string path = folder_ / "screen_600_thumb.jpg";
    // A screen 100 pixels high and wider than the thumbnail.
    const Status saved = SaveAreaAverageThumbnail(test::Uniform(1920, 100, {1, 2, 3}).view(), path);
    EXPECT_FALSE(saved);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

TEST_F(ThumbnailTest, HalftoneThumbnailServesEverySize) {
    for (const Size& size : {Size{1920, 100}, Size{64, 64}, Size{3840, 1080}, Size{100, 1080}}) {
        const std::string path = folder_ / ("thumb_" + std::to_string(size.width) + "_" +
                                            std::to_string(size.height) + ".jpg");
        ASSERT_TRUE(SaveHalftoneThumbnail(
            test::Uniform(size.width, size.height, {200, 100, 50}).view(), path));
        expectThumbnailOf(path, {200, 100, 50});
    }
    EXPECT_FALSE(SaveHalftoneThumbnail(ImageView{}, folder_ / "empty.jpg"));
}

}  // namespace
}  // namespace tx

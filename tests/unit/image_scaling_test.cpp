#include "capture/image_scaling.h"

#include <gtest/gtest.h>

#include "capture/bitmap_file.h"
#include "tests/support/image_pixels.h"

namespace tx {
namespace {

using test::Bgr;
using test::Grey;
using test::PixelAt;
using test::Uniform;

// The grey value of every pixel, row by row.
std::vector<int> GreyValues(const Image& image) {
    std::vector<int> values;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            values.push_back(PixelAt(image, x, y)[0]);
        }
    }
    return values;
}

// ---- Area-average scaling ----

TEST(AreaAverageScaleTest, ShrinkingByTwoAveragesEachBlockRoundingDown) {
    const Image source = Grey(4, 4,
                              {10, 20, 30, 40,  //
                               30, 41, 50, 60,  //
                               0, 0, 255, 255,  //
                               0, 3, 255, 254});
    const auto scaled = AreaAverageScale(source.view(), 2, 2);
    ASSERT_TRUE(scaled);
    // 101/4, 180/4, 3/4 and 1019/4: the top byte of the sum drops every fraction.
    EXPECT_EQ(GreyValues(*scaled), (std::vector<int>{25, 45, 0, 254}));
}

TEST(AreaAverageScaleTest, SourcePixelStraddlingTwoTargetsIsSplitByCoveredPart) {
    // Three pixels into two: the middle one covers a third of each target pixel. The shares are
    // 2730 + 1366 and 1365 + 2731 (of 4096): (90*2730 + 180*1366) / 4096 = 120.01 and
    // (180*1365 + 30*2731) / 4096 = 79.99, of which the top byte keeps 120 and 79.
    const auto scaled = AreaAverageScale(Grey(3, 1, {90, 180, 30}).view(), 2, 1);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(GreyValues(*scaled), (std::vector<int>{120, 79}));
}

TEST(AreaAverageScaleTest, EnlargingRepeatsOrBlendsTheCoveringSourcePixels) {
    const auto doubled = AreaAverageScale(Grey(2, 2, {10, 20, 30, 40}).view(), 4, 4);
    ASSERT_TRUE(doubled);
    EXPECT_EQ(GreyValues(*doubled),
              (std::vector<int>{10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40, 30, 30, 40, 40}));

    // Two pixels into three: the middle target pixel takes half of each source pixel.
    const auto blended = AreaAverageScale(Grey(2, 1, {0, 200}).view(), 3, 1);
    ASSERT_TRUE(blended);
    EXPECT_EQ(GreyValues(*blended), (std::vector<int>{0, 100, 200}));
}

TEST(AreaAverageScaleTest, UniformColourKeepsItsValueAtEveryRatio) {
    struct Case {
        int width, height, targetWidth, targetHeight;
    };
    const Case cases[] = {
        {256, 204, 128, 102},    // exactly half: every share is 2048
        {1920, 1080, 128, 102},  // one monitor
        {3840, 1080, 128, 102},  // two monitors side by side
        {7680, 2160, 128, 102},  // the largest virtual screens
        {5, 5, 3, 3},            // shares of 2457 and 1639 units
        {100, 80, 128, 102},     // enlarging by uneven factors
    };
    const Bgr colour{200, 255, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const auto scaled = AreaAverageScale(Uniform(c.width, c.height, colour).view(),
                                             c.targetWidth, c.targetHeight);
        ASSERT_TRUE(scaled);
        ASSERT_EQ(scaled->width(), c.targetWidth);
        ASSERT_EQ(scaled->height(), c.targetHeight);
        for (int y = 0; y < c.targetHeight; ++y) {
            for (int x = 0; x < c.targetWidth; ++x) {
                ASSERT_EQ(PixelAt(*scaled, x, y), colour) << x << "," << y;
            }
        }
    }
}

TEST(AreaAverageScaleTest, ChannelsAreScaledApart) {
    Image source = Uniform(2, 1, {0, 100, 255});
    test::SetPixel(source, 1, 0, {255, 0, 100});
    const auto scaled = AreaAverageScale(source.view(), 1, 1);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(PixelAt(*scaled, 0, 0), (Bgr{127, 50, 177}));
}

TEST(AreaAverageScaleTest, NoResultWhenOneSideGrowsAndTheOtherShrinks) {
    struct Case {
        int width, height;
    };
    // Lower than the thumbnail but wider, and the other way round.
    for (const Case& c : {Case{1920, 100}, Case{100, 1080}}) {
        EXPECT_FALSE(AreaAverageScale(Uniform(c.width, c.height, {1, 2, 3}).view(), kThumbnailWidth,
                                      kThumbnailHeight));
    }
    EXPECT_FALSE(AreaAverageScale(Uniform(4, 4, {1, 2, 3}).view(), 0, 2));
    EXPECT_FALSE(AreaAverageScale(ImageView{}, 2, 2));
}

TEST(AreaAverageScaleTest, EqualSideIsNeitherGrowingNorShrinking) {
    const Image source = Grey(3, 2, {1, 2, 3, 4, 5, 6});
    const auto same = AreaAverageScale(source.view(), 3, 2);
    ASSERT_TRUE(same);
    EXPECT_EQ(GreyValues(*same), GreyValues(source));

    // Same width, taller: an enlargement, not a mixed case.
    const auto taller = AreaAverageScale(source.view(), 3, 4);
    ASSERT_TRUE(taller);
    EXPECT_EQ(GreyValues(*taller), (std::vector<int>{1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6}));

    // Same height, narrower.
    EXPECT_TRUE(AreaAverageScale(Uniform(300, 102, {1, 2, 3}).view(), 128, 102));
}

// A bitmap file stores its bottom row first; scaling must keep the top on top.
TEST(AreaAverageScaleTest, BottomUpViewKeepsItsOrientation) {
    BitmapFile bitmap = BitmapFile::Blank(4, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            bitmap.row(y)[x * kBytesPerPixel + 2] = y < 2 ? 255 : 0;  // top half red
        }
    }
    const auto scaled = AreaAverageScale(bitmap.view(), 2, 2);
    ASSERT_TRUE(scaled);
    EXPECT_EQ(PixelAt(*scaled, 0, 0), (Bgr{0, 0, 255}));
    EXPECT_EQ(PixelAt(*scaled, 1, 1), (Bgr{0, 0, 0}));
}

// ---- Halftone scaling ----

TEST(HalftoneScaleTest, UniformColourKeepsItsValueAtAnySizes) {
    struct Case {
        int width, height, targetWidth, targetHeight;
    };
    const Case cases[] = {
        {7680, 2160, 128, 102}, {1920, 1080, 960, 540}, {1366, 768, 454, 255},
        {1920, 100, 128, 102},  {100, 50, 333, 77},     {128, 102, 128, 102},
    };
    const Bgr colour{13, 128, 254};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " to " +
                     std::to_string(c.targetWidth) + "x" + std::to_string(c.targetHeight));
        const Image scaled =
            HalftoneScale(Uniform(c.width, c.height, colour).view(), c.targetWidth, c.targetHeight);
        ASSERT_EQ(scaled.width(), c.targetWidth);
        ASSERT_EQ(scaled.height(), c.targetHeight);
        EXPECT_EQ(test::LargestDifference(scaled, Uniform(c.targetWidth, c.targetHeight, colour)),
                  0);
    }
}

TEST(HalftoneScaleTest, ShrinkingAveragesTheCoveredArea) {
    const Image source = Grey(4, 4,
                              {10, 20, 30, 40,  //
                               30, 41, 50, 60,  //
                               0, 0, 255, 255,  //
                               0, 3, 255, 254});
    // 25.25, 45, 0.75 and 254.75, rounded to the nearest value.
    EXPECT_EQ(GreyValues(HalftoneScale(source.view(), 2, 2)), (std::vector<int>{25, 45, 1, 255}));
    // Three into two: each target pixel covers one and a half source pixels.
    EXPECT_EQ(GreyValues(HalftoneScale(Grey(3, 1, {90, 180, 30}).view(), 2, 1)),
              (std::vector<int>{120, 80}));
}

TEST(HalftoneScaleTest, EnlargingInterpolatesBetweenPixelCentres) {
    EXPECT_EQ(GreyValues(HalftoneScale(Grey(2, 1, {0, 200}).view(), 4, 1)),
              (std::vector<int>{0, 50, 150, 200}));
    EXPECT_EQ(GreyValues(HalftoneScale(Grey(1, 2, {0, 200}).view(), 1, 4)),
              (std::vector<int>{0, 50, 150, 200}));
}

TEST(HalftoneScaleTest, BottomUpViewKeepsItsOrientation) {
    BitmapFile bitmap = BitmapFile::Blank(64, 64);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 64; ++x) {
            bitmap.row(y)[x * kBytesPerPixel] = 255;  // top half blue
        }
    }
    const Image scaled = HalftoneScale(bitmap.view(), 10, 10);
    EXPECT_EQ(PixelAt(scaled, 5, 0), (Bgr{255, 0, 0}));
    EXPECT_EQ(PixelAt(scaled, 5, 9), (Bgr{0, 0, 0}));
}

TEST(HalftoneScaleTest, NothingToScaleGivesAnEmptyImage) {
    EXPECT_TRUE(HalftoneScale(ImageView{}, 10, 10).empty());
    EXPECT_TRUE(HalftoneScale(Uniform(4, 4, {1, 2, 3}).view(), 0, 10).empty());
}

}  // namespace
}  // namespace tx

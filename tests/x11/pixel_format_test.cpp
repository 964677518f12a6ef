#include "platform/x11/pixel_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace tx {
namespace {

struct FormatCase {
    const char* name;
    PixelFormat format;
    std::vector<uint8_t> pixel;  // one pixel as the server stores it
    std::vector<uint8_t> bgrx;
};

class PixelFormatTest : public testing::TestWithParam<FormatCase> {};

TEST_P(PixelFormatTest, ConvertsOnePixelToBlueGreenRedUnused) {
    const FormatCase& c = GetParam();
    ASSERT_TRUE(CheckConvertible(c.format));
    std::vector<uint8_t> out(4, 0x77);
    ConvertToBgrx(c.format, c.pixel.data(), 0, 1, 1, out.data(), 0);
    EXPECT_EQ(out, c.bgrx);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, PixelFormatTest,
    testing::Values(
        // The usual 24-bit TrueColor layout is copied as it is, fourth byte included.
        FormatCase{"Bgrx", {}, {0x11, 0x22, 0x33, 0x44}, {0x11, 0x22, 0x33, 0x44}},
        FormatCase{"BgrxMostSignificantFirst",
                   {32, true, 0xff0000, 0xff00, 0xff},
                   {0x00, 0x33, 0x22, 0x11},
                   {0x11, 0x22, 0x33, 0}},
        FormatCase{"Rgbx",
                   {32, false, 0xff, 0xff00, 0xff0000},
                   {0x33, 0x22, 0x11, 0x44},
                   {0x11, 0x22, 0x33, 0}},
        FormatCase{"Packed24",
                   {24, false, 0xff0000, 0xff00, 0xff},
                   {0x11, 0x22, 0x33},
                   {0x11, 0x22, 0x33, 0}},
        FormatCase{"Rgb565Red", {16, false, 0xf800, 0x07e0, 0x001f}, {0x00, 0xf8}, {0, 0, 0xff, 0}},
        FormatCase{
            "Rgb565Green", {16, false, 0xf800, 0x07e0, 0x001f}, {0xe0, 0x07}, {0, 0xff, 0, 0}},
        // 16/31 and 32/63 of full scale, rounded.
        FormatCase{
            "Rgb565Middle", {16, false, 0xf800, 0x07e0, 0x001f}, {0x10, 0x84}, {132, 130, 132, 0}},
        FormatCase{"Rgb10Bits",
                   {32, false, 0x3ff00000, 0x000ffc00, 0x000003ff},
                   {0xff, 0x03, 0x00, 0x00},
                   {0xff, 0, 0, 0}}),
    [](const testing::TestParamInfo<FormatCase>& param) { return param.param.name; });

TEST(PixelFormatTest, RefusesFormatsWithoutTrueColourMasks) {
    EXPECT_FALSE(CheckConvertible({8, false, 0, 0, 0}));
    EXPECT_FALSE(CheckConvertible({32, false, 0, 0, 0}));
    EXPECT_FALSE(CheckConvertible({32, false, 0xf0f000, 0xff00, 0xff}));
    EXPECT_TRUE(CheckConvertible({}));
}

// Rows of a padded source go to a bottom-up target, in both the copying and the converting path.
TEST(PixelFormatTest, FollowsBothPitches) {
    for (const PixelFormat& format :
         {PixelFormat{}, PixelFormat{32, false, 0xff, 0xff00, 0xff0000}}) {
        const std::vector<uint8_t> source{1, 0, 0, 0, 2, 0, 0, 0, 9, 9,  // row 0 and padding
                                          3, 0, 0, 0, 4, 0, 0, 0, 9, 9};
        std::vector<uint8_t> target(16);
        ConvertToBgrx(format, source.data(), 10, 2, 2, target.data() + 8, -8);
        const bool swapped = format.redMask == 0xff;
        const uint8_t at = swapped ? 2 : 0;  // where the first source byte lands
        EXPECT_EQ(target[at], 3);
        EXPECT_EQ(target[4 + at], 4);
        EXPECT_EQ(target[8 + at], 1);
        EXPECT_EQ(target[12 + at], 2);
    }
}

}  // namespace
}  // namespace tx

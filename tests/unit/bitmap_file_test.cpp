// Reading bitmap file images (BitmapFile::Decode) and writing them whole (SaveVectorToFile).

#include "capture/bitmap_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/image_pixels.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

// A 2 x 2 bitmap (bottom row blue) whose width and height fields are replaced.
std::vector<uint8_t> BitmapDeclaring(uint32_t width, uint32_t height) {
    BitmapFile bitmap = BitmapFile::Blank(2, 2);
    bitmap.row(1)[0] = 255;
    std::vector<uint8_t> bytes(bitmap.bytes().begin(), bitmap.bytes().end());
    for (size_t i = 0; i < 4; ++i) {
        bytes[18 + i] = static_cast<uint8_t>(width >> (8 * i));
        bytes[22 + i] = static_cast<uint8_t>(height >> (8 * i));
    }
    return bytes;
}

TEST(BitmapDecodeTest, ANegativeHeightIsATopDownBitmap) {
    const Result<Image> image = BitmapFile::Decode(BitmapDeclaring(2, static_cast<uint32_t>(-2)));
    ASSERT_TRUE(image) << image.message();
    EXPECT_EQ(image->height(), 2);
    EXPECT_EQ(test::PixelAt(*image, 0, 0), (test::Bgr{255, 0, 0}));
    EXPECT_EQ(test::PixelAt(*image, 0, 1), (test::Bgr{0, 0, 0}));
}

// Sizes from a damaged or hostile header are refused before anything is read or allocated; the
// smallest 32-bit height once overflowed when negated (found by fuzzing).
TEST(BitmapDecodeTest, SizesBeyondAnyScreenAreRefused) {
    const struct {
        uint32_t width;
        uint32_t height;
        const char* message;
    } kCases[] = {
        {2, 0x80000000u,
         "Image too large (2 x 2147483648 pixels; at most 32768 on a side and "
         "268435456 pixels)"},
        {2, 0x7FFFFFFFu,
         "Image too large (2 x 2147483647 pixels; at most 32768 on a side and "
         "268435456 pixels)"},
        {0x7FFFFFFFu, 2,
         "Image too large (2147483647 x 2 pixels; at most 32768 on a side and "
         "268435456 pixels)"},
        {32768, 32768,
         "Image too large (32768 x 32768 pixels; at most 32768 on a side and "
         "268435456 pixels)"},
        {32768, 3, "Truncated bitmap file"},
        {0, 2, "Unsupported bitmap format"},
        {0x80000000u, 2, "Unsupported bitmap format"},
    };
    for (const auto& c : kCases) {
        const Result<Image> image = BitmapFile::Decode(BitmapDeclaring(c.width, c.height));
        ASSERT_FALSE(image) << c.width << " x " << c.height;
        EXPECT_EQ(image.message(), c.message);
    }
}

class SaveVectorToFileTest : public ::testing::Test {
  protected:
    test::TempFolder folder_;
    const std::string path_ = folder_ / "screen_1700000000.bmp";
};

TEST_F(SaveVectorToFileTest, WritesTheWholeBufferOverALongerFile) {
    folder_.write("screen_1700000000.bmp", std::string(5000, 'x'));
    const std::vector<uint8_t> bytes(3000, 0x5a);
    ASSERT_TRUE(SaveVectorToFile(path_, bytes));
    EXPECT_EQ(test::ReadWholeFile(path_), std::string(3000, 'Z'));
}

TEST_F(SaveVectorToFileTest, FailedWriteRemovesThePartialFile) {
    const std::vector<uint8_t> bytes(8192, 0x5a);
    Status saved;
    {
        const test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.applied());
        saved = SaveVectorToFile(path_, bytes);
    }
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.message(), "SaveVectorToFile : can't write to file " + path_);
    EXPECT_FALSE(std::filesystem::exists(path_)) << "a part of the image must not pass for it";
}

TEST_F(SaveVectorToFileTest, FileThatCannotBeCreatedIsReported) {
    const std::string path = folder_ / "missing/screen.bmp";
    const Status saved = SaveVectorToFile(path, std::vector<uint8_t>(16, 1));
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.message(), "SaveVectorToFile : can't open file " + path);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tx

#include "capture/jpeg_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "capture/bitmap_file.h"
#include "tests/support/image_pixels.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using test::Bgr;
using test::PixelAt;

// Smooth colour ramps, which survive JPEG compression closely.
Image Gradient(int width, int height) {
    Image image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            test::SetPixel(image, x, y,
                           {x * 255 / (width - 1), y * 255 / (height - 1), 128 + (x - y) / 4});
        }
    }
    return image;
}

// A bitmap whose top half is red and bottom half blue, stored bottom row first.
BitmapFile RedOverBlue(int width, int height) {
    BitmapFile bitmap = BitmapFile::Blank(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            bitmap.row(y)[x * kBytesPerPixel + (y < height / 2 ? 2 : 0)] = 255;
        }
    }
    return bitmap;
}

void ExpectNear(const Bgr& actual, const Bgr& expected, int tolerance) {
    for (size_t c = 0; c < 3; ++c) {
        EXPECT_NEAR(actual[c], expected[c], tolerance) << "channel " << c;
    }
}

class JpegFileTest : public ::testing::Test {
  protected:
    test::TempFolder folder_;
};

TEST_F(JpegFileTest, RoundTripKeepsSizeAndColoursClosely) {
    const Image original = Gradient(96, 64);
    const std::string path = folder_ / "gradient.jpg";
    ASSERT_TRUE(SaveJpeg(path, original.view()));
    const Result<Image> loaded = LoadJpeg(path);
    ASSERT_TRUE(loaded) << loaded.message();
    ASSERT_EQ(loaded->width(), 96);
    ASSERT_EQ(loaded->height(), 64);
    EXPECT_LE(test::LargestDifference(*loaded, original), 8);

    const auto encoded = EncodeJpeg(original.view());
    ASSERT_TRUE(encoded);
    const std::string written = test::ReadWholeFile(path);
    EXPECT_EQ(encoded.value(), std::vector<uint8_t>(written.begin(), written.end()));
}

TEST_F(JpegFileTest, BottomUpBitmapIsNotFlipped) {
    const BitmapFile bitmap = RedOverBlue(32, 32);
    const std::string path = folder_ / "bottom_up.jpg";
    ASSERT_TRUE(SaveJpeg(path, bitmap.view()));
    const Result<Image> loaded = LoadJpeg(path);
    ASSERT_TRUE(loaded);
    ExpectNear(PixelAt(*loaded, 16, 2), {0, 0, 255}, 10);
    ExpectNear(PixelAt(*loaded, 16, 29), {255, 0, 0}, 10);
}

TEST_F(JpegFileTest, FileIsReadableByEveryoneAndNoTemporaryFileStays) {
    const std::string path = folder_ / "screen_600.jpg";
    ASSERT_TRUE(SaveJpeg(path, Gradient(16, 16).view()));
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(JpegFileTest, FailuresLeaveNoFile) {
    const std::string missingFolder = folder_ / "missing/screen.jpg";
    EXPECT_FALSE(SaveJpeg(missingFolder, Gradient(8, 8).view()));
    EXPECT_FALSE(std::filesystem::exists(missingFolder));

    const std::string empty = folder_ / "empty.jpg";
    EXPECT_FALSE(SaveJpeg(empty, ImageView{}));
    EXPECT_FALSE(std::filesystem::exists(empty));

    // A pitch shorter than a row is malformed.
    const Image image = Gradient(8, 8);
    EXPECT_FALSE(EncodeJpeg(ImageView{image.view().top, 8, 8, 4}));
}

TEST_F(JpegFileTest, DamagedOrForeignDataIsRefused) {
    EXPECT_FALSE(DecodeJpeg({}));
    EXPECT_FALSE(DecodeJpeg({0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3}));
    auto encoded = EncodeJpeg(Gradient(64, 64).view());
    ASSERT_TRUE(encoded);
    std::vector<uint8_t> truncated = encoded.value();
    truncated.resize(truncated.size() / 2);
    EXPECT_FALSE(DecodeJpeg(truncated));
    EXPECT_FALSE(LoadJpeg(folder_ / "missing.jpg"));

    // Files that cannot be read whole, or hold nothing, give no image.
    EXPECT_FALSE(LoadImageFile(folder_ / "missing.bmp"));
    EXPECT_FALSE(LoadImageFile(folder_.path()));
    EXPECT_FALSE(LoadImageFile(folder_.write("empty.jpg", "")));
    EXPECT_FALSE(LoadImageFile(
        folder_.write("truncated.jpg", std::string(truncated.begin(), truncated.end()))));
}

// The headers of a JPEG that declares 65000 x 65000 pixels and holds none: reading it once
// asked for 17 GB of pixel memory before decoding (found by fuzzing).
std::vector<uint8_t> JpegHeaderDeclaring(int width, int height) {
    const auto hi = [](int v) { return static_cast<uint8_t>(v >> 8); };
    const auto lo = [](int v) { return static_cast<uint8_t>(v); };
    return {0xFF, 0xD8,  // start of image
            0xFF, 0xC0, 0, 11, 8, hi(height), lo(height), hi(width), lo(width), 1, 1, 0x11, 0, 0xFF,
            0xDA, 0, 8, 1, 1, 0, 0, 63, 0,  // start of
                                            // scan
            0xFF, 0xD9};
}

TEST_F(JpegFileTest, ImagesLargerThanAnyScreenAreRefusedBeforeDecoding) {
    const Result<Image> huge = DecodeJpeg(JpegHeaderDeclaring(65000, 65000));
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.message(),
              "Image too large (65000 x 65000 pixels; at most 32768 on a side and 268435456 "
              "pixels)");
    const std::vector<uint8_t> wide = JpegHeaderDeclaring(40000, 8);
    const Result<Image> fromFile =
        LoadImageFile(folder_.write("wide.jpg", std::string(wide.begin(), wide.end())));
    ASSERT_FALSE(fromFile);
    EXPECT_EQ(fromFile.message(),
              "Image too large (40000 x 8 pixels; at most 32768 on a side and 268435456 pixels): " +
                  (folder_ / "wide.jpg"));
    // A small image with the same headers is not refused for its size.
    const Result<Image> small = DecodeJpeg(JpegHeaderDeclaring(16, 16));
    EXPECT_TRUE(small || small.message().find("too large") == std::string::npos) << small.message();
}

TEST_F(JpegFileTest, LoadImageFileTellsJpegFromBitmapByTheFirstBytes) {
    const BitmapFile bitmap = RedOverBlue(8, 6);
    const std::string bitmapPath = folder_ / "screen_600.bmp";
    ASSERT_TRUE(SaveVectorToFile(bitmapPath, bitmap.bytes()));
    const Result<Image> fromBitmap = LoadImageFile(bitmapPath);
    ASSERT_TRUE(fromBitmap) << fromBitmap.message();
    EXPECT_EQ(PixelAt(*fromBitmap, 0, 0), (Bgr{0, 0, 255}));
    EXPECT_EQ(PixelAt(*fromBitmap, 7, 5), (Bgr{255, 0, 0}));

    // The name does not decide: a JPEG under a bitmap name is still read as a JPEG.
    const std::string jpegPath = folder_ / "really_a_jpeg.bmp";
    ASSERT_TRUE(SaveJpeg(jpegPath, bitmap.view()));
    const Result<Image> fromJpeg = LoadImageFile(jpegPath);
    ASSERT_TRUE(fromJpeg) << fromJpeg.message();
    EXPECT_EQ(fromJpeg->width(), 8);
    ExpectNear(PixelAt(*fromJpeg, 4, 0), {0, 0, 255}, 16);

    EXPECT_FALSE(LoadImageFile(folder_.write("notes.txt", "BMP? no")));
    EXPECT_FALSE(LoadImageFile(folder_.write("short.jpg", "\xFF")));
    EXPECT_FALSE(LoadImageFile(folder_ / "missing.bmp"));
}

}  // namespace
}  // namespace tx

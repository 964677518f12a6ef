// The screenshot program against a real X server: nirshot savescreenshot <path> <x> <y> <w> <h>.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "capture/jpeg_file.h"
#include "tests/support/image_pixels.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/x11/test_screen.h"

namespace tx {
namespace {

class NirshotTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(display_) << "no X display"; }

    int nirshot(const std::string& path, int x, int y, int width, int height) const {
        return test::RunProgram(std::string(TX_APP_FOLDER) + "nirshot",
                                {"savescreenshot", path, std::to_string(x), std::to_string(y),
                                 std::to_string(width), std::to_string(height)});
    }

    XDisplayHandle display_ = test::OpenTestDisplay();
    test::TempFolder folder_;
};

TEST_F(NirshotTest, SavesTheRegionAsJpeg) {
    const test::SolidWindow window(display_.get(), MonitorRect{300, 200, 620, 440}, 0xc83c1eu);
    const std::string path = folder_ / "screen_600.jpg";
    ASSERT_EQ(nirshot(path, 300, 200, 320, 240), 0);
    const Result<Image> image = LoadJpeg(path);
    ASSERT_TRUE(image) << image.message();
    ASSERT_EQ(image->width(), 320);
    ASSERT_EQ(image->height(), 240);
    EXPECT_LE(test::LargestDifference(*image, test::Uniform(320, 240, {30, 60, 200})), 8);
}

TEST_F(NirshotTest, WholeVirtualScreenAndRegionsCutToIt) {
    const std::string whole = folder_ / "whole.jpg";
    ASSERT_EQ(nirshot(whole, 0, 0, 3840, 1080), 0);
    const Result<Image> screen = LoadJpeg(whole);
    ASSERT_TRUE(screen) << screen.message();
    EXPECT_EQ(screen->width(), 3840);
    EXPECT_EQ(screen->height(), 1080);

    const std::string corner = folder_ / "corner.jpg";
    ASSERT_EQ(nirshot(corner, 3740, 1030, 400, 400), 0);
    const Result<Image> cut = LoadJpeg(corner);
    ASSERT_TRUE(cut) << cut.message();
    EXPECT_EQ(cut->width(), 100);
    EXPECT_EQ(cut->height(), 50);
}

TEST_F(NirshotTest, FailuresWriteNoFile) {
    const std::string path = folder_ / "screen_700.jpg";
    EXPECT_EQ(nirshot(path, 5000, 0, 100, 100), 1);  // beside the screen
    EXPECT_EQ(nirshot(path, 0, 0, 0, 100), 1);
    EXPECT_EQ(test::RunProgram(std::string(TX_APP_FOLDER) + "nirshot",
                               {"savescreenshot", path, "0", "0", "10"}),
              1);
    EXPECT_EQ(test::RunProgram(std::string(TX_APP_FOLDER) + "nirshot",
                               {"savescreen", path, "0", "0", "10", "10"}),
              1);
    EXPECT_EQ(nirshot(folder_ / "missing/screen.jpg", 0, 0, 10, 10), 1);

    const std::string display = std::getenv("DISPLAY");
    setenv("DISPLAY", ":9876", 1);
    const int withoutServer = nirshot(path, 0, 0, 10, 10);
    setenv("DISPLAY", display.c_str(), 1);
    EXPECT_EQ(withoutServer, 1);

    EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

}  // namespace
}  // namespace tx

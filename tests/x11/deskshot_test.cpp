#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "capture/capture_marker.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/x11/test_screen.h"

namespace tx {
namespace {

const std::string kDeskshot = TX_APP_FOLDER "deskshot";
constexpr size_t kScreenFileSize = 54 + 3840 * 1080 * 4;
const std::string kToken(kDeskshotToken);

std::vector<uint8_t> ReadBytes(const std::string& path) {
    const std::string text = test::ReadWholeFile(path);
    return std::vector<uint8_t>(text.begin(), text.end());
}

// A red window on the left monitor and a blue one on the right monitor's bottom row.
class DeskshotTest : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(display_) << "no X display";
        red_ = std::make_unique<test::SolidWindow>(display_.get(), MonitorRect{100, 50, 300, 200},
                                                   0xff0000u);
        blue_ = std::make_unique<test::SolidWindow>(display_.get(),
                                                    MonitorRect{3000, 1000, 3300, 1080}, 0x0000ffu);
    }

    test::ProgramRun run(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& environment = {}) {
        return test::RunCapturingOutput(kDeskshot, arguments, folder_, environment);
    }

    void expectScreenFile() const {
        const std::vector<uint8_t> file = ReadBytes(output_);
        ASSERT_EQ(file.size(), kScreenFileSize);
        EXPECT_EQ(file[0], 'B');
        EXPECT_EQ(file[10], 54);  // pixel data offset, little-endian
        EXPECT_EQ(file[11] | file[12] | file[13], 0);
        EXPECT_EQ(test::BitmapPixel(file, 150, 100), 0xff0000u);
        EXPECT_EQ(test::BitmapPixel(file, 3100, 1079), 0x0000ffu);
    }

    XDisplayHandle display_ = test::OpenTestDisplay();
    std::unique_ptr<test::SolidWindow> red_;
    std::unique_ptr<test::SolidWindow> blue_;
    test::TempFolder folder_;
    const std::string output_ = folder_ / "screen_1700000000.bmp";
};

TEST_F(DeskshotTest, RefusesWithoutBothArgumentsOrWithoutTheToken) {
    const std::vector<std::vector<std::string>> refused{
        {},
        {output_},
        {output_, "XXXXXX"},
        {output_, "hn4pls"},           // the token in other letter case
        {output_, "cap7R2wK-HN4PLS"},  // the marker in other letter case
        {output_, kToken.substr(0, 5)},
        {output_, ""},
    };
    ASSERT_EQ(kToken, "Hn4pLs");  // the cases above spell it out
    for (const auto& arguments : refused) {
        SCOPED_TRACE(arguments.size() > 1 ? arguments[1] : "(too few arguments)");
        const test::ProgramRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.out, "Not allowed\n");
        EXPECT_EQ(result.err, "");
        EXPECT_FALSE(std::filesystem::exists(output_));
    }
}

TEST_F(DeskshotTest, WritesTheWholeScreenWhenTheSecondArgumentCarriesTheToken) {
    const std::vector<std::string> accepted{std::string(kCaptureMarker), kToken,
                                            "before " + kToken + " after"};
    for (const std::string& marker : accepted) {
        SCOPED_TRACE(marker);
        std::filesystem::remove(output_);
        const test::ProgramRun result = run({output_, marker, "ignored"});
        EXPECT_EQ(result.exitCode, 3);
        EXPECT_EQ(result.out, "");
        expectScreenFile();
    }
}

TEST_F(DeskshotTest, ReplacesALargerExistingFile) {
    folder_.write("screen_1700000000.bmp", std::string(kScreenFileSize + 4096, '\xab'));
    const test::ProgramRun result = run({output_, std::string(kCaptureMarker)});
    EXPECT_EQ(result.exitCode, 3);
    expectScreenFile();
}

TEST_F(DeskshotTest, WritesNothingWhenTheDisplayCannotBeOpened) {
    const test::ProgramRun result =
        run({output_, std::string(kCaptureMarker)}, test::EnvironmentWithout("DISPLAY"));
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.exitCode, 3);
    EXPECT_EQ(result.err, "CDisplayHandlesPool: GetDC failed\n");
    EXPECT_FALSE(std::filesystem::exists(output_));
}

TEST_F(DeskshotTest, ReportsAFileThatCannotBeCreated) {
    const std::string path = folder_ / "missing/screen.bmp";
    const test::ProgramRun result = run({path, std::string(kCaptureMarker)});
    EXPECT_NE(result.exitCode, 0);
    EXPECT_NE(result.exitCode, 3);
    EXPECT_EQ(result.err, "SaveVectorToFile : can't open file " + path + "\n");
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace tx

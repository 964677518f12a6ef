// Writing bitmap file images whole: SaveVectorToFile.

#include "capture/bitmap_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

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

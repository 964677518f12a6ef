// Writing bitmap file images whole: SaveVectorToFile.

#include "capture/bitmap_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/unit/temp_folder.h"

namespace tx {
namespace {

// Lowers this process's file size limit for the life of the object; a write past it fails with
// EFBIG instead of raising a signal.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        applied_ = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
        previousHandler_ = signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool applied() const { return applied_; }

  private:
    rlimit saved_{};
    bool applied_ = false;
    sighandler_t previousHandler_ = SIG_DFL;
};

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
        const FileSizeLimit limit(4096);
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

// The system's file operations against real files.

#include "platform/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "tests/support/file_size_limit.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using test::ReadWholeFile;

int ModeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

class FileIoTest : public ::testing::Test {
  protected:
    test::TempFolder folder_;
    FileIo& files_ = SystemFileIo();
};

TEST_F(FileIoTest, ReadsWholeFilesOfAnySize) {
    for (const size_t size : {size_t{0}, size_t{1}, size_t{4096}, size_t{3 * 1024 * 1024 + 7}}) {
        std::string content(size, '\0');
        for (size_t i = 0; i < size; ++i) {
            content[i] = static_cast<char>(i * 7);
        }
        const std::string path = folder_.write("data", content);
        const Result<std::string> read = files_.readFile(path);
        ASSERT_TRUE(read) << read.message();
        EXPECT_EQ(*read, content) << size;
    }
}

TEST_F(FileIoTest, ReadFailuresTellOpeningFromReading) {
    const Result<std::string> missing = files_.readFile(folder_ / "missing");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
    EXPECT_TRUE(FailedToOpen(missing.error())) << missing.message();

    const Result<std::string> folder = files_.readFile(folder_.path());
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().code, EISDIR);
    EXPECT_FALSE(FailedToOpen(folder.error())) << folder.message();
}

TEST_F(FileIoTest, WriteReplacesTheContentAndCreatesWithTheMode) {
    const std::string path = folder_ / "out";
    ASSERT_TRUE(files_.writeFile(path, "a longer first content", 0600));
    EXPECT_EQ(ModeOf(path), 0600);
    ASSERT_TRUE(files_.writeFile(path, "short", 0644));
    EXPECT_EQ(ReadWholeFile(path), "short");

    const Status refused = files_.writeFile(folder_ / "missing/out", "x", 0600);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(FailedToOpen(refused.error())) << refused.message();
}

TEST_F(FileIoTest, AppendCreatesAndExtends) {
    const std::string path = folder_ / "log";
    ASSERT_TRUE(files_.appendFile(path, "one\n", 0600));
    ASSERT_TRUE(files_.appendWhole(path, "two\n"));
    EXPECT_EQ(ReadWholeFile(path), "one\ntwo\n");
    EXPECT_EQ(ModeOf(path), 0600);
    const Result<uint64_t> size = files_.fileSize(path);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, 8u);
}

// Past the file size limit a write stops part-way, as on a full disk.
TEST_F(FileIoTest, AppendThatStopsPartWayIsTakenBack) {
    const std::string path = folder_.write("log", std::string(4000, 'a'));
    Status appended;
    {
        const test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.applied());
        appended = files_.appendWhole(path, std::string(200, 'b'));
    }
    ASSERT_FALSE(appended);
    EXPECT_EQ(appended.error().code, EFBIG);
    EXPECT_EQ(ReadWholeFile(path), std::string(4000, 'a'));
}

TEST_F(FileIoTest, WriteThatStopsPartWayLeavesNoFile) {
    const std::string path = folder_ / "image";
    Status written;
    {
        const test::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.applied());
        written = files_.writeFile(path, std::string(8192, 'x'), 0644);
    }
    ASSERT_FALSE(written);
    EXPECT_FALSE(FailedToOpen(written.error())) << written.message();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(FileIoTest, AtomicWriteReplacesWithTheModeAndLeavesNoTemporaryFile) {
    const std::string path = folder_.write("config.xml", "old");
    ASSERT_TRUE(files_.writeAtomically(path, "new", 0640));
    EXPECT_EQ(ReadWholeFile(path), "new");
    EXPECT_EQ(ModeOf(path), 0640);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                            std::filesystem::directory_iterator()),
              1);
}

TEST_F(FileIoTest, AtomicWriteIntoAMissingFolderFailsWithoutATrace) {
    const Status written = files_.writeAtomically(folder_ / "missing/config.xml", "new");
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, ENOENT);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "missing"));
}

TEST_F(FileIoTest, RenameRemoveAndTruncateReportMissingFiles) {
    EXPECT_EQ(files_.renameFile(folder_ / "a", folder_ / "b").error().code, ENOENT);
    EXPECT_EQ(files_.removeFile(folder_ / "a").error().code, ENOENT);
    EXPECT_EQ(files_.truncateFile(folder_ / "a", 0).error().code, ENOENT);
    EXPECT_EQ(files_.fileSize(folder_ / "a").error().code, ENOENT);
    EXPECT_TRUE(files_.syncFolder(folder_.path()));
}

}  // namespace
}  // namespace tx

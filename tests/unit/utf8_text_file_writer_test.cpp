#include "foundation/utf8_text_file_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using test::FileExists;
using test::kUtf8Bom;
using test::ReadWholeFile;
using test::TempFolder;
using test::WriteWholeFile;

class UTF8TextFileWriterTest : public ::testing::Test {
  protected:
    TempFolder folder_;
    std::string path_ = folder_.file("out.log");
};

TEST_F(UTF8TextFileWriterTest, CreatesFileWithByteOrderMarkAndCrLfLines) {
    UTF8TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path_, true));
    EXPECT_TRUE(writer.WriteLine("caf\xC3\xA9"));
    EXPECT_TRUE(writer.WriteLine(""));
    writer.Close();

    EXPECT_EQ(ReadWholeFile(path_), std::string(kUtf8Bom) + "caf\xC3\xA9\r\n\r\n");
}

TEST_F(UTF8TextFileWriterTest, LineBreaksInsideTheTextEndWithCrLf) {
    const struct {
        const char* text;
        const char* written;
    } cases[] = {
        {"one\ntwo", "one\r\ntwo\r\n"}, {"\nlead", "\r\nlead\r\n"},
        {"trail\n", "trail\r\n\r\n"},   {"kept\r\nas is", "kept\r\nas is\r\n"},
        {"a\n\nb", "a\r\n\r\nb\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::remove(path_.c_str());
        UTF8TextFileWriter writer;
        ASSERT_TRUE(writer.Open(path_, false));
        EXPECT_TRUE(writer.WriteLine(c.text));
        writer.Close();
        EXPECT_EQ(ReadWholeFile(path_), c.written);
    }
}

TEST_F(UTF8TextFileWriterTest, AppendsToExistingFileWithoutByteOrderMark) {
    WriteWholeFile(path_, "old\r\n");
    UTF8TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path_, false));
    EXPECT_TRUE(writer.WriteLine("new"));
    writer.Close();

    EXPECT_EQ(ReadWholeFile(path_), "old\r\nnew\r\n");
}

TEST_F(UTF8TextFileWriterTest, CreatedFileIsPrivateToTheUser) {
    UTF8TextFileWriter writer;
    ASSERT_TRUE(writer.Open(path_, false));
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST_F(UTF8TextFileWriterTest, DestructorClosesAndReopenClosesThePreviousFile) {
    const std::string second = folder_.file("second.log");
    {
        UTF8TextFileWriter writer;
        ASSERT_TRUE(writer.Open(path_, false));
        ASSERT_TRUE(writer.Open(second, false));
        EXPECT_TRUE(writer.WriteLine("to second"));
    }
    EXPECT_EQ(ReadWholeFile(path_), "");
    EXPECT_EQ(ReadWholeFile(second), "to second\r\n");
}

TEST_F(UTF8TextFileWriterTest, WriteLineFailsWithoutOpenFile) {
    UTF8TextFileWriter writer;
    EXPECT_FALSE(writer.WriteLine("x"));
    EXPECT_FALSE(writer.lastError().empty());

    ASSERT_TRUE(writer.Open(path_, false));
    writer.Close();
    EXPECT_FALSE(writer.WriteLine("x"));
    EXPECT_EQ(ReadWholeFile(path_), "");
}

TEST_F(UTF8TextFileWriterTest, OpenFailsInMissingFolder) {
    UTF8TextFileWriter writer;
    EXPECT_FALSE(writer.Open(folder_.file("missing/out.log"), true));
    EXPECT_FALSE(writer.isOpen());
    EXPECT_FALSE(writer.lastError().empty());
    EXPECT_FALSE(FileExists(folder_.file("missing")));
}

// /dev/full accepts the open but refuses every byte written.
TEST(UTF8TextFileWriterFullDevice, FailedByteOrderMarkFailsTheOpen) {
    if (!FileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    UTF8TextFileWriter writer;
    EXPECT_FALSE(writer.Open("/dev/full", true));
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ(writer.lastError(), "UTF8TextFileWriter::WriteBOM() - Error in writing BOM bytes.");
}

TEST(UTF8TextFileWriterFullDevice, FailedLineWriteIsReported) {
    if (!FileExists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    UTF8TextFileWriter writer;
    ASSERT_TRUE(writer.Open("/dev/full", false));
    EXPECT_FALSE(writer.WriteLine("lost"));
    EXPECT_FALSE(writer.lastError().empty());
}

}  // namespace
}  // namespace tx

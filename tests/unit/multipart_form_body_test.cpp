#include "formupload/multipart_form_body.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "tests/support/faulty_file_io.h"
#include "tests/support/recording_upload_log.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

const std::string kBoundaryLine = "------PutFileToTXBoundary123456\r\n";
const std::string kClosingLine = "------PutFileToTXBoundary123456--\r\n";

std::string TextPart(const std::string& name, const std::string& value) {
    return kBoundaryLine + "Content-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
           "\r\n";
}

std::string FilePart(const std::string& name, const std::string& fileName,
                     const std::string& bytes) {
    return kBoundaryLine + "Content-Disposition: form-data; name=\"" + name + "\"; filename=\"" +
           fileName + "\"\r\nContent-Type: application/octet-stream\r\n\r\n" + bytes + "\r\n";
}

// Image bytes that look like the form's own syntax: a zero byte, line ends, a boundary.
const std::string kScreenshot("\xFF\xD8\xFF\xE0\0\r\n------PutFileToTXBoundary123456\r\n\xFF\xD9",
                              42);
const std::string kWebcam("\xFF\xD8 webcam \xFF\xD9");

class MultipartFormBodyTest : public testing::Test {
  protected:
    std::string build(const FormFields& fields, const FormFiles& files) {
        return BuildMultipartFormBody(fields, files, log_);
    }

    test::TempFolder folder_;
    const std::string screenshot_ = folder_.write("screen_1765700400.jpg", kScreenshot);
    const std::string webcam_ = folder_.write("video_1765700400.jpg", kWebcam);
    test::RecordingUploadLog log_;
};

TEST_F(MultipartFormBodyTest, FieldsInNameOrderThenTheFilesThenTheClosingLine) {
    const FormFields fields = {{"userid", "12"}, {"action", "uploadscreen"}, {"crc32", "0x1"}};
    const std::string expected =
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"action\"\r\n"
        "\r\n"
        "uploadscreen\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"crc32\"\r\n"
        "\r\n"
        "0x1\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"userid\"\r\n"
        "\r\n"
        "12\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"userfile1\"; filename=\"screen_1765700400.jpg\"\r\n"
        "Content-Type: application/octet-stream\r\n"
        "\r\n" +
        kScreenshot +
        "\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"userfile2\"; filename=\"video_1765700400.jpg\"\r\n"
        "Content-Type: application/octet-stream\r\n"
        "\r\n" +
        kWebcam +
        "\r\n"
        "------PutFileToTXBoundary123456--\r\n";
    EXPECT_EQ(build(fields, {screenshot_, webcam_, ""}), expected);
    EXPECT_TRUE(log_.lines.empty());
}

TEST_F(MultipartFormBodyTest, FilesThatCannotBeReadAreLeftOutAndEmptyOnesSentEmpty) {
    const std::string empty = folder_.write("screen_0.jpg", "");
    const std::string named = folder_.write("back\\slash.jpg", kWebcam);
    const std::string fields = TextPart("logtime", "1765700400");
    struct Case {
        const char* what;
        FormFiles files;
        std::string parts;
    };
    const std::vector<Case> cases = {
        {"both images",
         {screenshot_, webcam_, ""},
         FilePart("userfile1", "screen_1765700400.jpg", kScreenshot) +
             FilePart("userfile2", "video_1765700400.jpg", kWebcam)},
        {"no webcam image file",
         {screenshot_, folder_ / "video_1.jpg", ""},
         FilePart("userfile1", "screen_1765700400.jpg", kScreenshot)},
        {"no webcam path",
         {screenshot_, "", ""},
         FilePart("userfile1", "screen_1765700400.jpg", kScreenshot)},
        {"screenshot of 0 bytes",
         {empty, webcam_, ""},
         FilePart("userfile1", "screen_0.jpg", "") +
             FilePart("userfile2", "video_1765700400.jpg", kWebcam)},
        {"no screenshot, a webcam image",
         {folder_ / "none.jpg", webcam_, ""},
         FilePart("userfile2", "video_1765700400.jpg", kWebcam)},
        {"a folder is no file", {folder_.path(), "", ""}, ""},
        {"no files at all", {"", "", ""}, ""},
        {"a third file", {"", "", webcam_}, FilePart("userfile3", "video_1765700400.jpg", kWebcam)},
        {"a backslash in the last name",
         {named, "", ""},
         FilePart("userfile1", "slash.jpg", kWebcam)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(build({{"logtime", "1765700400"}}, c.files), fields + c.parts + kClosingLine);
    }
    EXPECT_TRUE(log_.lines.empty());
}

TEST_F(MultipartFormBodyTest, ValuesGoInAsTheyAreAndNamesInByteOrder) {
    const FormFields fields = {{"b", "Zoë & \"Ünïcode\" 日本"},
                               {"a", "line\r\nbreak&amp=1"},
                               {"_", ""},
                               {"B", "%41+%20"},
                               {"\xC3\xA9t\xC3\xA9", "\xE9t\xE9 (Windows-1252 bytes)"}};
    const std::string expected =
        TextPart("B", "%41+%20") + TextPart("_", "") + TextPart("a", "line\r\nbreak&amp=1") +
        TextPart("b", "Zoë & \"Ünïcode\" 日本") +
        TextPart("\xC3\xA9t\xC3\xA9", "\xE9t\xE9 (Windows-1252 bytes)") + kClosingLine;
    EXPECT_EQ(build(fields, {"", "", ""}), expected);
}

TEST_F(MultipartFormBodyTest, AFileThatDoesNotFitIntoMemoryIsLoggedAndLeftOut) {
    test::FaultyFileIo files;
    // The size of each file is looked at first; the third operation reads the screenshot.
    files.arm(3, test::FileFault::FailBefore, ENOMEM);
    const std::string body =
        BuildMultipartFormBody({{"logtime", "1"}}, {screenshot_, webcam_, ""}, log_, files);
    ASSERT_TRUE(files.fired());
    EXPECT_EQ(body, TextPart("logtime", "1") +
                        FilePart("userfile2", "video_1765700400.jpg", kWebcam) + kClosingLine);
    EXPECT_EQ(log_.lines, std::vector<std::string>{
                              "Critical Failure: Out of memory reading file: " + screenshot_});
}

TEST_F(MultipartFormBodyTest, AFileThatFailsToReadOtherwiseIsLeftOutSilently) {
    test::FaultyFileIo files;
    files.arm(4, test::FileFault::FailBefore, EIO);  // the webcam image's read
    const std::string body = BuildMultipartFormBody({}, {screenshot_, webcam_, ""}, log_, files);
    ASSERT_TRUE(files.fired());
    EXPECT_EQ(body, FilePart("userfile1", "screen_1765700400.jpg", kScreenshot) + kClosingLine);
    EXPECT_TRUE(log_.lines.empty());
}

TEST(FormFileNameTest, TheNameAfterTheLastSlashOrBackslash) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/home/u/snaps_repo/screen_1.jpg", "screen_1.jpg"},
        {"C:\\data\\snaps_repo\\video_1.jpg", "video_1.jpg"},
        {"C:\\data/snaps_repo\\screen_2.jpg", "screen_2.jpg"},
        {"/data\\dir/screen_3.jpg", "screen_3.jpg"},
        {"screen_4.jpg", "screen_4.jpg"},
        {"/folder/", ""},
        {"", ""},
    };
    for (const auto& [path, name] : cases) {
        EXPECT_EQ(FormFileName(path), name) << path;
    }
}

}  // namespace
}  // namespace tx

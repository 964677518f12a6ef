#include "formupload/upload_direct_put_log.h"

#include <gtest/gtest.h>

#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

TEST(UploadDirectPutLogTest, AppendsPrefixedLinesWithCrLfAndNoTimeStamp) {
    test::TempFolder folder;
    const std::string path = folder.write("screenrecord_trace.2026-12.log", "earlier line\r\n");
    UploadDirectPutLog log(path, true);
    log.write("Starting PutFileToTX process");
    log.write("Zoë, 日本");
    EXPECT_EQ(test::ReadWholeFile(path),
              "earlier line\r\n"
              "[UploadDirectPut] Starting PutFileToTX process\r\n"
              "[UploadDirectPut] Zoë, 日本\r\n");
}

TEST(UploadDirectPutLogTest, SwitchedOffItDoesNotTouchTheFile) {
    test::TempFolder folder;
    UploadDirectPutLog log(folder / "trace.log", false);
    log.write("Starting PutFileToTX process");
    EXPECT_FALSE(test::FileExists(folder / "trace.log"));
}

TEST(UploadDirectPutLogTest, AFileThatCannotBeOpenedLosesTheLineQuietly) {
    test::TempFolder folder;
    UploadDirectPutLog log(folder / "missing/trace.log", true);
    log.write("Starting PutFileToTX process");
    EXPECT_FALSE(test::FileExists(folder / "missing/trace.log"));
}

}  // namespace
}  // namespace tx

#include "formupload/status_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

TEST(StatusFileTest, NamedAfterTheLogTimeInTheFolder) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/data/snaps_repo", "/data/snaps_repo/success_1765700400.log"},
        {"/data/snaps_repo/", "/data/snaps_repo/success_1765700400.log"},
        {"/", "/success_1765700400.log"},
        {"", "success_1765700400.log"},
    };
    for (const auto& [folder, path] : cases) {
        EXPECT_EQ(StatusFilePath(folder, "1765700400"), path) << folder;
    }
}

TEST(StatusFileTest, HoldsSuccessWithoutALineEndAndReplacesAnOldFile) {
    test::TempFolder folder;
    const std::string path = folder.write("success_1.log", "an older and longer content");
    ASSERT_TRUE(WriteStatusFile(path));
    EXPECT_EQ(test::ReadWholeFile(path), "SUCCESS");
}

}  // namespace
}  // namespace tx

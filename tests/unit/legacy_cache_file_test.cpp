#include "queue/legacy_cache_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/deployment_settings.h"
#include "queue/request_cache_session.h"
#include "queue/upload_request_document.h"
#include "tests/support/faulty_file_io.h"
#include "tests/support/files.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

constexpr const char* kEmptyCache = "<?xml version=\"1.0\"?>\n<CACHE />\n";

class LegacyCacheFileTest : public ::testing::Test {
  protected:
    std::string path() const { return folder_ / "cache_requests_12.xml"; }

    test::TempFolder folder_;
    test::RecordingLogger log_;
    RequestCache cache_{folder_ / "req_cache", SystemFileIo(), log_};
};

TEST_F(LegacyCacheFileTest, KeepsAUsableFileAndRenewsAnyOther) {
    const struct {
        const char* name;
        std::optional<std::string> before;
        const char* logged;
        std::string after;
        std::optional<std::string> keptAside;
    } cases[] = {
        {"missing", std::nullopt, "unsuccessfully.", kEmptyCache, std::nullopt},
        {"only an empty CACHE", "<CACHE/>", "successfully.", "<CACHE/>", std::nullopt},
        {"CACHE with content", "<?xml version=\"1.0\"?><CACHE><x>\xC3\xA9</x></CACHE>",
         "successfully.", "<?xml version=\"1.0\"?><CACHE><x>\xC3\xA9</x></CACHE>", std::nullopt},
        {"zero bytes", "", "(file is empty)", kEmptyCache, std::nullopt},
        {"another root", "<CONFIG><a/></CONFIG>", "(file is empty)", kEmptyCache,
         "<CONFIG><a/></CONFIG>"},
        {"does not parse", "<CACHE><REQ", "unsuccessfully.", kEmptyCache, "<CACHE><REQ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(path());
        std::filesystem::remove(path() + ".bad");
        if (c.before) {
            folder_.write("cache_requests_12.xml", *c.before);
        }
        EXPECT_TRUE(OpenLegacyCache(folder_.path(), "12", SystemFileIo(), log_, cache_));
        EXPECT_EQ(test::ReadWholeFile(path()), c.after);
        EXPECT_EQ(std::filesystem::exists(path() + ".bad"), c.keptAside.has_value());
        if (c.keptAside) {
            EXPECT_EQ(test::ReadWholeFile(path() + ".bad"), *c.keptAside);
        }
        EXPECT_EQ(log_.lines().end()[-2],
                  "debug|Initialization|Load cache file " + path() + " " + c.logged);
    }
}

TEST_F(LegacyCacheFileTest, LogsTheNumberOfWaitingRequests) {
    folder_.write("req_cache/req_12_100.xml", "x");
    folder_.write("req_cache/req_12_200a.xml", "x");
    folder_.write("req_cache/req_13_300.xml", "x");
    EXPECT_TRUE(OpenLegacyCache(folder_.path(), "12", SystemFileIo(), log_, cache_));
    EXPECT_EQ(log_.lines().back(), "debug|DoInitialization|Number of cache entries detected: 2");
}

TEST_F(LegacyCacheFileTest, AFileThatCannotBeKeptAsideIsNotOverwritten) {
    folder_.write("cache_requests_12.xml", "<broken");
    test::FaultyFileIo files;
    files.arm(2, test::FileFault::FailBefore);  // the read works, keeping it aside fails
    EXPECT_FALSE(OpenLegacyCache(folder_.path(), "12", files, log_, cache_));
    EXPECT_TRUE(files.fired());
    EXPECT_EQ(test::ReadWholeFile(path()), "<broken");
    EXPECT_FALSE(std::filesystem::exists(path() + ".bad"));
}

// A new session starts from whole request files only, with no file left out from before, and
// with its legacy file in place.
TEST_F(LegacyCacheFileTest, SessionStartClearsInterruptedSavesAndStuckMarks) {
    const std::string request = UploadScreenDocument(
        {"9876", "12", "34", "1790000100", "1", "f", "0x0", "s", "d", "", "", ""});
    const std::string kept = folder_.write("req_cache/req_12_1790000100.xml", request);
    const std::string stale = folder_.write("req_cache/req_12_1790000200.xml.Ab12Cd", "<CAC");
    cache_.markStuck(kept);
    ASSERT_TRUE(cache_.listPass("12").empty());

    const std::unique_ptr<TextCodec> codec = std::move(MakeTextCodec()).value();
    EXPECT_TRUE(StartRequestCacheSession(cache_, {DeploymentSettings{}.cacheKey, *codec},
                                         folder_.path(), folder_ / "snaps_repo", "12",
                                         SystemFileIo(), log_));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_EQ(cache_.listPass("12"), std::vector<std::string>{kept});
    EXPECT_EQ(test::ReadWholeFile(path()), kEmptyCache);
}

}  // namespace
}  // namespace tx

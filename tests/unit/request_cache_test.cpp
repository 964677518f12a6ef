#include "queue/request_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "protocol/deployment_settings.h"
#include "queue/cache_digest.h"
#include "queue/request_file_names.h"
#include "queue/upload_request_document.h"
#include "tests/support/files.h"
#include "tests/support/recording_logger.h"
#include "tests/support/request_files.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

std::string Upload(const std::string& logTime) {
    return UploadScreenDocument(
        {"9876", "12", "34", logTime, "1", "f", "0x0", "s", "d", "https://s/1", "", ""});
}

class RequestCacheTest : public ::testing::Test {
  protected:
    std::string write(const std::string& name, const std::string& content = Upload("1")) {
        return folder_.write(name, content);
    }
    std::vector<std::string> names(const std::vector<std::string>& paths) const {
        std::vector<std::string> result;
        for (const std::string& path : paths) {
            EXPECT_EQ(std::filesystem::path(path).parent_path(), folder_.path());
            result.push_back(std::filesystem::path(path).filename().string());
        }
        return result;
    }

    RequestSeal seal() const { return {DeploymentSettings{}.cacheKey, *codec_}; }

    // An upload request of user 12 whose seal checks.
    std::string SealedUpload(const std::string& logTime) const {
        const Result<std::string> digest =
            CacheDigest(UploadSignatureText({"9876", "12", "34", logTime, "0x0", "s"}),
                        DeploymentSettings{}.cacheKey, *codec_);
        EXPECT_TRUE(digest);
        return UploadScreenDocument({"9876", "12", "34", logTime, "1", "f", "0x0", "s",
                                     digest ? digest.value() : "", "", "", ""});
    }

    std::unique_ptr<TextCodec> codec_ = std::move(MakeTextCodec()).value();
    test::TempFolder folder_;
    test::RecordingLogger log_;
    RequestCache cache_{folder_.path() + "/", SystemFileIo(), log_};
};

TEST(QueuedLogTimeOf, AcceptsOnlyTheUsersRequestNames) {
    const struct {
        const char* name;
        std::optional<std::string> logTime;
    } cases[] = {
        {"req_12_1790000400.xml", "1790000400"},
        {"req_12_123a.xml", "123a"},
        {"req_12_0.xml", "0"},
        {"req_13_123.xml", std::nullopt},
        {"req_1_123.xml", std::nullopt},
        {"req_123_123.xml", std::nullopt},
        {"req_12_.xml", std::nullopt},
        {"req_12_a.xml", std::nullopt},
        {"req_12_123aa.xml", std::nullopt},
        {"req_12_12x3.xml", std::nullopt},
        {"req_12_123.xml.Ab12Cd", std::nullopt},
        {"req_12_123.XML", std::nullopt},
        {"req_12_-5.xml", std::nullopt},
        {"cache_requests_12.xml", std::nullopt},
        {"req_12_123.xml.bad", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QueuedLogTimeOf(c.name, "12"), c.logTime);
    }
    EXPECT_EQ(QueuedLogTimeOf("req__123.xml", ""), std::nullopt);
}

TEST_F(RequestCacheTest, AnEmptyOrMissingFolderListsNothing) {
    EXPECT_TRUE(cache_.listPass("12").empty());
    EXPECT_EQ(cache_.count("12"), 0u);
    RequestCache missing(folder_ / "nowhere", SystemFileIo(), log_);
    EXPECT_TRUE(missing.listAll("12").empty());
    EXPECT_EQ(missing.count("12"), 0u);
}

TEST_F(RequestCacheTest, ListsTheUsersRequestsOldestFirst) {
    write("req_12_1790000400.xml");
    write("req_12_123a.xml");
    write("req_12_99.xml");
    write("req_12_123.xml");
    write("req_12_1000.xml");
    // Not requests of user 12.
    write("req_13_5.xml");
    write("req_12_77.xml.Xy12Ab");
    write("req_12_abc.xml");
    write("notes.txt");
    write("cache_requests_12.xml");
    write("bad/req_12_1.xml");
    std::filesystem::create_directories(folder_ / "req_12_2.xml");

    const std::vector<std::string> expected = {"req_12_99.xml", "req_12_123.xml", "req_12_123a.xml",
                                               "req_12_1000.xml", "req_12_1790000400.xml"};
    EXPECT_EQ(names(cache_.listAll("12")), expected);
    EXPECT_EQ(names(cache_.listPass("12")), expected);
    EXPECT_EQ(cache_.count("12"), 5u);
    EXPECT_EQ(cache_.queuedLogTimes("12"),
              (std::vector<std::string>{"99", "123", "123a", "1000", "1790000400"}));
    EXPECT_EQ(names(cache_.listAll("13")), std::vector<std::string>{"req_13_5.xml"});
}

TEST_F(RequestCacheTest, FiveHundredFilesAreAllCountedAndDrainedOldestFirst) {
    constexpr int kFiles = 500;
    for (int i = kFiles; i >= 1; --i) {
        write("req_12_" + std::to_string(1790000000 + i * 600) + (i % 7 == 0 ? "a" : "") + ".xml");
    }
    EXPECT_EQ(cache_.count("12"), static_cast<std::size_t>(kFiles));
    std::vector<std::string> drained;
    for (int pass = 0; cache_.count("12") > 0; ++pass) {
        ASSERT_LT(pass, kFiles) << "the passes do not drain the cache";
        const std::vector<std::string> paths = cache_.listPass("12");
        ASSERT_LE(paths.size(), RequestCache::kPassSize);
        for (const std::string& path : paths) {
            drained.push_back(path);
            ASSERT_TRUE(cache_.remove(path));
        }
    }
    ASSERT_EQ(drained.size(), static_cast<std::size_t>(kFiles));
    const std::vector<std::string> drainedNames = names(drained);
    for (int i = 1; i <= kFiles; ++i) {
        EXPECT_EQ(drainedNames[i - 1], "req_12_" + std::to_string(1790000000 + i * 600) +
                                           (i % 7 == 0 ? "a" : "") + ".xml");
    }
}

TEST_F(RequestCacheTest, StuckFilesAreCountedButDoNotHoldBackNewerOnes) {
    std::vector<std::string> paths;
    for (int t = 1; t <= 60; ++t) {
        paths.push_back(write("req_12_" + std::to_string(t) + ".xml"));
    }
    for (int t = 1; t <= 55; ++t) {
        cache_.markStuck(paths[t - 1]);
    }
    EXPECT_EQ(names(cache_.listPass("12")),
              (std::vector<std::string>{"req_12_56.xml", "req_12_57.xml", "req_12_58.xml",
                                        "req_12_59.xml", "req_12_60.xml"}));
    EXPECT_EQ(cache_.count("12"), 60u) << "stuck files still count toward the limit";
    EXPECT_EQ(cache_.listAll("12").size(), 60u);

    // A rewritten file is tried again; so is everything after forgetStuck.
    ASSERT_TRUE(cache_.save(paths[0], Upload("1")));
    EXPECT_EQ(names(cache_.listPass("12")).front(), "req_12_1.xml");
    cache_.forgetStuck();
    EXPECT_EQ(cache_.listPass("12").size(), RequestCache::kPassSize);
}

TEST_F(RequestCacheTest, SaveReplacesTheFileWhole) {
    const std::string path = RequestFilePath(folder_.path(), "12", 1790000400);
    ASSERT_TRUE(cache_.save(path, "first"));
    ASSERT_TRUE(cache_.save(path, Upload("1790000400")));
    EXPECT_EQ(test::ReadWholeFile(path), Upload("1790000400"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

TEST_F(RequestCacheTest, LoadReadsAGoodFileAndSetsAsideOneThatCanNeverBeSent) {
    const std::string good = write("req_12_100.xml", Upload("100"));
    const LoadedRequest loaded = cache_.load(good);
    ASSERT_EQ(loaded.state, LoadedRequest::State::Loaded) << loaded.message;
    EXPECT_EQ(loaded.request.logTime, "100");

    const std::string noAction =
        write("req_12_200.xml", "<CACHE><REQUEST><userid>12</userid></REQUEST></CACHE>");
    const std::string garbage = write("req_12_300a.xml", "<CACHE><REQ");
    for (const std::string& path : {noAction, garbage}) {
        SCOPED_TRACE(path);
        const std::string content = test::ReadWholeFile(path);
        EXPECT_EQ(cache_.load(path).state, LoadedRequest::State::Unreadable);
        EXPECT_FALSE(std::filesystem::exists(path));
        const std::string aside =
            folder_ / ("bad/" + std::filesystem::path(path).filename().string());
        EXPECT_EQ(test::ReadWholeFile(aside), content) << "kept, not deleted";
    }
    EXPECT_EQ(names(cache_.listAll("12")), std::vector<std::string>{"req_12_100.xml"});
    EXPECT_EQ(cache_.count("12"), 1u) << "bad/ never counts";

    // A second unusable file of the same name does not replace the first one kept aside.
    write("req_12_200.xml", "also bad");
    EXPECT_EQ(cache_.load(folder_ / "req_12_200.xml").state, LoadedRequest::State::Unreadable);
    EXPECT_EQ(test::ReadWholeFile(folder_ / "bad/req_12_200.xml.1"), "also bad");
    EXPECT_TRUE(log_.contains("req_12_200.xml"));
}

TEST_F(RequestCacheTest, AFileThatCannotBeOpenedStaysForTheNextPass) {
    const LoadedRequest missing = cache_.load(folder_ / "req_12_5.xml");
    EXPECT_EQ(missing.state, LoadedRequest::State::NotOpened);
    // A folder in place of the file cannot be read either; it is left where it is.
    std::filesystem::create_directories(folder_ / "req_12_6.xml");
    EXPECT_EQ(cache_.load(folder_ / "req_12_6.xml").state, LoadedRequest::State::NotOpened);
    EXPECT_TRUE(std::filesystem::exists(folder_ / "req_12_6.xml"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "bad"));
}

TEST_F(RequestCacheTest, SessionStartRemovesOnlyStaleTemporaryFiles) {
    write("req_12_100.xml.Ab12Cd", "half");
    write("req_13_100a.xml.zzzzzz", "half");
    const std::string kept[] = {write("req_12_100.xml"), write("req_12_100.xml.bad"),
                                write("req_12_100.xml.toolong"), write("other.xml.Ab12Cd"),
                                write("bad/req_12_1.xml.Ab12Cd")};
    EXPECT_EQ(cache_.removeStaleTemporaryFiles(seal()), 2u);
    EXPECT_FALSE(std::filesystem::exists(folder_ / "req_12_100.xml.Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(folder_ / "req_13_100a.xml.zzzzzz"));
    for (const std::string& path : kept) {
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
}

// A save stopped between its write and its rename left the whole request in the temporary file:
// it takes its place. Anything less than a whole sealed request of the user its name says goes.
TEST_F(RequestCacheTest, SessionStartCompletesSavesStoppedAtTheirRename) {
    test::ScreenRecordText record;
    record.logTime = "1790000400";
    const std::string sealedRecord = record.text(*codec_);
    const std::string sealedUpload = SealedUpload("1790000500");
    const std::string auxiliary = AuxiliaryUploadDocument({"12", "34", "1790000600", "1"});
    const struct {
        const char* name;
        std::string content;
        bool recovered;
    } cases[] = {
        {"req_12_1790000400.xml.Ab12Cd", sealedRecord, true},
        {"req_12_1790000500.xml.Cd34Ef", sealedUpload, true},
        {"req_12_1790000600a.xml.Ef56Gh", auxiliary, true},
        {"req_12_1790000700.xml.Gh78Ij", sealedRecord.substr(0, sealedRecord.size() - 20), false},
        {"req_12_1790000800.xml.Ij90Kl", Upload("1790000800"), false},  // its seal fails
        {"req_13_1790000900.xml.Kl12Mn", sealedUpload, false},          // the user is 12
        {"req_12_1790001000.xml.Mn34Op", "", false},
    };
    for (const auto& c : cases) {
        write(c.name, c.content);
    }
    // A final file that exists already wins over the temporary one.
    const std::string existing = write("req_12_1790001100.xml", "final");
    write("req_12_1790001100.xml.Op56Qr", sealedUpload);

    EXPECT_EQ(cache_.removeStaleTemporaryFiles(seal()), 5u);
    for (const auto& c : cases) {
        const std::string name = c.name;
        const std::string finalPath = folder_ / name.substr(0, name.rfind('.'));
        EXPECT_FALSE(std::filesystem::exists(folder_ / name)) << name;
        EXPECT_EQ(std::filesystem::exists(finalPath), c.recovered) << name;
        if (c.recovered) {
            EXPECT_EQ(test::ReadWholeFile(finalPath), c.content) << name;
        }
    }
    EXPECT_EQ(test::ReadWholeFile(existing), "final");
    EXPECT_EQ(cache_.count("12"), 4u);
    EXPECT_TRUE(log_.contains("Recovered the whole request"));
}

TEST_F(RequestCacheTest, NamedLogTimesAreThoseOfEveryUsersRequests) {
    for (const char* name : {"req_12_100.xml", "req_13_200a.xml", "req_1_2_300.xml",
                             "req_12_400.xml.Ab12Cd", "req_12_x.xml", "bad/req_12_500.xml"}) {
        write(name);
    }
    EXPECT_EQ(cache_.namedLogTimes(), (std::set<std::string>{"100", "200", "300"}));
}

}  // namespace
}  // namespace tx

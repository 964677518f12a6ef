// The request cache with its i-th file operation failing in turn (i = 1, 2, ... until a run no
// longer reaches operation i): after each run the next listing finds the slot whole in exactly one
// file (or, after a delete, whole or gone), never a half file, and the next session recovers.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "protocol/deployment_settings.h"
#include "queue/request_cache.h"
#include "queue/request_file_names.h"
#include "queue/upload_request_document.h"
#include "tests/support/faulty_file_io.h"
#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using test::FaultyFileIo;
using test::FileFault;

constexpr FileFault kFaults[] = {FileFault::FailBefore, FileFault::ShortWrite};
constexpr int kOperationLimit = 20;
constexpr int64_t kLogTime = 1790000400;

// The screen record of the slot as the builder left it, and the upload it is rewritten as.
const std::string kScreenRecord =
    "<?xml version=\"1.0\"?>\n<CACHE>\n\t<REQUEST action=\"addscreenrecord\" "
    "logtime=\"1790000400\">\n\t\t<action>addscreenrecord</action>\n\t\t<userid>12</userid>\n"
    "\t\t<screenname>" +
    std::string(3000, 'r') + "</screenname>\n\t</REQUEST>\n</CACHE>\n";
const std::string kUpload =
    UploadScreenDocument({"9876", "12", "34", "1790000400", "1000", "12_1790000400", "0x1", "s",
                          "d", std::string(3000, 'u'), "", ""});

class RequestCacheFaultTest : public ::testing::Test {
  protected:
    std::unique_ptr<TextCodec> codec_ = std::move(MakeTextCodec()).value();

    std::string slotPath() const { return RequestFilePath(folder_.path(), "12", kLogTime); }

    void startWith(const std::string* content) {
        std::filesystem::remove_all(folder_.path());
        std::filesystem::create_directories(folder_.path());
        if (content != nullptr) {
            folder_.write(std::filesystem::path(slotPath()).filename().string(), *content);
        }
    }

    // What the next listing, with working files, finds of the slot: the content of the one file
    // listed, or nothing. Every listed file must load whole.
    std::vector<std::string> listedContents() {
        RequestCache next(folder_.path(), SystemFileIo(), log_);
        std::vector<std::string> contents;
        for (const std::string& path : next.listAll("12")) {
            EXPECT_EQ(next.load(path).state, LoadedRequest::State::Loaded)
                << "a half file was listed: " << path;
            contents.push_back(test::ReadWholeFile(path));
        }
        EXPECT_FALSE(std::filesystem::exists(folder_ / "bad")) << "a listed file was unusable";
        return contents;
    }

    // The next session removes what the failed run left and can save again.
    void nextSessionRecovers() {
        RequestCache next(folder_.path(), SystemFileIo(), log_);
        next.removeStaleTemporaryFiles({DeploymentSettings{}.cacheKey, *codec_});
        ASSERT_TRUE(next.save(slotPath(), kUpload));
        EXPECT_EQ(listedContents(), std::vector<std::string>{kUpload});
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1)
            << "a temporary file survived the session start";
    }

    // Runs `step` with each of its operations failing in turn; `check` gets the step's status.
    template <class Step, class Check>
    void forEachFault(const std::string* before, Step step, Check check, int atLeast) {
        for (const FileFault fault : kFaults) {
            int i = 1;
            for (; i <= kOperationLimit; ++i) {
                SCOPED_TRACE(std::string(test::FileFaultName(fault)) + " at operation " +
                             std::to_string(i));
                startWith(before);
                RequestCache cache(folder_.path(), files_, log_);
                files_.arm(i, fault);
                const Status status = step(cache);
                files_.disarm();
                if (!files_.fired()) {
                    EXPECT_TRUE(status) << status.message();
                    break;
                }
                check(status);
                nextSessionRecovers();
            }
            EXPECT_LE(i, kOperationLimit) << "the fault never stopped firing";
            EXPECT_GE(i - 1, atLeast) << "fewer operations met a fault than expected";
        }
    }

    test::TempFolder folder_;
    test::RecordingLogger log_;
    FaultyFileIo files_;
};

TEST_F(RequestCacheFaultTest, ANewRequestIsListedWholeOrNotAtAll) {
    forEachFault(
        nullptr, [&](RequestCache& cache) { return cache.save(slotPath(), kScreenRecord); },
        [&](const Status& saved) {
            const std::vector<std::string> listed = listedContents();
            if (saved) {
                EXPECT_EQ(listed, std::vector<std::string>{kScreenRecord});
            } else {
                EXPECT_TRUE(listed.empty()) << "a failed save left a request";
                EXPECT_TRUE(log_.contains("Cannot save request")) << "the failure is logged";
            }
        },
        2);
}

TEST_F(RequestCacheFaultTest, ARewrittenRequestIsTheOldOneOrTheNewOne) {
    forEachFault(
        &kScreenRecord, [&](RequestCache& cache) { return cache.save(slotPath(), kUpload); },
        [&](const Status& saved) {
            const std::vector<std::string> listed = listedContents();
            EXPECT_EQ(listed, std::vector<std::string>{saved ? kUpload : kScreenRecord});
        },
        2);
}

TEST_F(RequestCacheFaultTest, ADeletedRequestIsWholeOrGone) {
    forEachFault(
        &kUpload, [&](RequestCache& cache) { return cache.remove(slotPath()); },
        [&](const Status& removed) {
            const std::vector<std::string> listed = listedContents();
            EXPECT_EQ(listed,
                      removed ? std::vector<std::string>{} : std::vector<std::string>{kUpload});
        },
        1);
}

TEST_F(RequestCacheFaultTest, AFullDiskFailsTheSaveAndTheSaveSucceedsWhenSpaceReturns) {
    for (const std::string* before : {static_cast<const std::string*>(nullptr), &kScreenRecord}) {
        SCOPED_TRACE(before == nullptr ? "new request" : "rewrite");
        startWith(before);
        RequestCache cache(folder_.path(), files_, log_);
        files_.setDiskFull(true);
        const Status saved = cache.save(slotPath(), kUpload);
        ASSERT_FALSE(saved);
        EXPECT_EQ(saved.error().code, ENOSPC);
        EXPECT_EQ(listedContents(), before == nullptr ? std::vector<std::string>{}
                                                      : std::vector<std::string>{kScreenRecord});

        files_.setDiskFull(false);
        ASSERT_TRUE(cache.save(slotPath(), kUpload));
        EXPECT_EQ(listedContents(), std::vector<std::string>{kUpload});
    }
}

TEST_F(RequestCacheFaultTest, TheArmedErrorNumberIsTheOneReported) {
    startWith(nullptr);
    RequestCache cache(folder_.path(), files_, log_);
    files_.arm(1, FileFault::ShortWrite, ENOSPC);
    const Status saved = cache.save(slotPath(), kUpload);
    files_.disarm();
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, ENOSPC);
    EXPECT_TRUE(listedContents().empty());
}

}  // namespace
}  // namespace tx

#include "queue/cache_sender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/slot_image_files.h"
#include "protocol/deployment_settings.h"
#include "protocol/reply_fields.h"
#include "queue/request_file_names.h"
#include "queue/stored_request.h"
#include "queue/upload_request_document.h"
#include "tests/support/cache_sender_doubles.h"
#include "tests/support/files.h"
#include "tests/support/recording_sender_session.h"
#include "tests/support/request_files.h"
#include "tests/support/scripted_transport.h"
#include "tests/support/scripted_uploader.h"
#include "tests/support/session_test.h"

namespace tx::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kServerSig = "0123456789abcdef0123456789abcdef01234567";
// A reply accepting a record, with everything an accepted reply may carry.
const std::string kAccepted =
    std::string("statuscode=1&screenrecordid=9876&serversig=") + kServerSig +
    "&puturl_1=https%3A%2F%2Fs%2Fa.jpg%3FExpires%3D1%26Signature%3Dsig1"
    "&puturl_2=https%3A%2F%2Fs%2Fb.jpg&puturl_3="
    "&uploadurl= https://up1/upload|https://up2/upload "
    "&privacy_options=11&enable_screenshot_capture=0&need_blur_image=1&blur_index=7";

// A record that wants its screenshot uploaded.
ScreenRecordText Record(const std::string& logTime = "1790000400") {
    ScreenRecordText record;
    record.logTime = logTime;
    record.screensaver = "0";
    record.captureScreen = "1";
    return record;
}

// Sleeps that return at once, a given number of times, counting the passes between them.
class CountedSleep final : public StoppableSleep {
  public:
    explicit CountedSleep(int sleeps) : left_(sleeps) {}
    bool sleepFor(std::chrono::milliseconds duration) override {
        EXPECT_EQ(duration, std::chrono::seconds(20));
        if (beforeSleep) {
            beforeSleep(taken_);
        }
        ++taken_;
        return !stopped_ && left_-- > 0;
    }
    void stop() override { stopped_ = true; }

    std::function<void(int sleepsTaken)> beforeSleep;

  private:
    int left_;
    int taken_ = 0;
    std::atomic<bool> stopped_{false};
};

class CacheSenderTest : public LoggedInSessionTest, protected CacheSenderDoubles {
  protected:
    CacheSenderTest() : CacheSenderDoubles(folder_.path(), log_) {
        fs::create_directories(cacheFolder_);
        fs::create_directories(imageFolder_);
        senderSession_.userId = kSessionUserId;
        senderSession_.target = {kDispatcher, true, HttpVariation::WinInet};
        state_.replaceList(ParseProjectList("34:native:Web Site:", "", *codec_));
        addresses_.set({"https://up0/upload"}, "https://up0/upload");
    }

    CacheSenderParts parts() { return senderParts(sessionServices(), state_, operations_); }

    // Writes the record's request file and, unless told not to, its screenshot.
    std::string queue(const ScreenRecordText& record, bool withScreenshot = true) {
        if (withScreenshot) {
            screenshot(record.logTime);
        }
        const std::string path =
            RequestFilePath(cacheFolder_, record.userId, std::stoll(record.logTime));
        WriteWholeFile(path, record.text(*codec_));
        return path;
    }
    void screenshot(const std::string& logTime) {
        WriteWholeFile(imageFolder_ + "/screen_" + logTime + ".jpg", "jpeg");
        WriteWholeFile(imageFolder_ + "/screen_" + logTime + "_thumb.jpg", "thumb");
    }
    bool screenshotLeft(const std::string& logTime) const {
        return fs::exists(imageFolder_ + "/screen_" + logTime + ".jpg");
    }

    StoredRequest stored(const std::string& path) {
        Result<StoredRequest> read = ReadStoredRequest(ReadWholeFile(path));
        EXPECT_TRUE(read) << path;
        return read ? read.value() : StoredRequest{};
    }

    // The values of the record posted `n`-th.
    std::string posted(size_t n, const std::string& field) const {
        return n < winInet_.posts.size() ? FindField(winInet_.posts[n].body, field) : "no post";
    }

    CacheSender sender_{parts(), sleep_};
};

TEST_F(CacheSenderTest, AcceptedRecordIsSentWithTheSendingTimeAndItsImagesUploaded) {
    const std::string path = queue(Record());
    winInet_.reply(kAccepted);
    sender_.runPass();

    ASSERT_EQ(winInet_.posts.size(), 1u);
    const std::string& body = winInet_.posts[0].body;
    // Stored with my time 1000, sent with the time of sending; the seal is checked with 1000.
    EXPECT_EQ(body.rfind("userid=12&projectid=34&activityid=56&logtime=1790000400"
                         "&mytime=1700000000&crc32=0x1a2b3c4d&iscached=1&iscacheok=1&",
                         0),
              0u)
        << body;
    EXPECT_NE(body.find("&auth=" +
                        Auth("userid=12&projectid=34&activityid=56&logtime=1790000400"
                             "&mytime=1700000000&crc32=0x1a2b3c4d&iscached=1"
                             "&iscacheok=1") +
                        "&n_try=0&iscached=1&iscacheok=1&hasvideo=1&"),
              std::string::npos)
        << body;
    EXPECT_NE(body.find("&activitydescription=0x460x690x780x200x260x200x740x650x730x740x00&"),
              std::string::npos);
    EXPECT_EQ(winInet_.posts[0].address, kDispatcher);

    ASSERT_EQ(uploader_.uploads.size(), 1u);
    const UploadData& upload = uploader_.uploads[0].data;
    EXPECT_FALSE(uploader_.uploads[0].worker);
    EXPECT_EQ(upload.userid, "12");
    EXPECT_EQ(upload.projectid, "34");
    EXPECT_EQ(upload.logtime, "1790000400");
    EXPECT_EQ(upload.mytime, "1700000000");
    EXPECT_EQ(upload.screenrecordid, "9876");
    EXPECT_EQ(upload.fileid, "12_1790000400");
    EXPECT_EQ(upload.serversig, kServerSig);
    EXPECT_EQ(upload.filecrc32, "0x1a2b3c4d");
    EXPECT_EQ(upload.num_of_try, 0);
    EXPECT_TRUE(upload.iscached);
    EXPECT_TRUE(upload.iscacheok);
    EXPECT_EQ(upload.puturl_1, "https%3A%2F%2Fs%2Fa.jpg%3FExpires%3D1%26Signature%3Dsig1");
    EXPECT_EQ(upload.puturl_2, "https%3A%2F%2Fs%2Fb.jpg");
    EXPECT_EQ(upload.puturl_3, "");

    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(
        log_.contains("main|[AddScreen]|add screen successfully (projectid=34 "
                      "screenrecordid=9876)"));
    EXPECT_TRUE(
        log_.contains("trace|doUploadScreen|Finish upload (Direct=0 UseProcess=1 "
                      "ScreenRecordID=12_1790000400) (status=1)"));
    expectNotLogged("sig1");
}

TEST_F(CacheSenderTest, AcceptedReplyUpdatesTheUploadAddressesAndTheProjectOptions) {
    queue(Record());
    winInet_.reply(kAccepted);
    sender_.runPass();
    EXPECT_EQ(addresses_.list(),
              (std::vector<std::string>{"https://up1/upload", "https://up2/upload"}));
    EXPECT_EQ(addresses_.primary(), "https://up1/upload");
    const ProjectSettings settings = state_.projects().at(0).settings;
    EXPECT_EQ(settings.managerOverride, 1);
    EXPECT_EQ(settings.privacy, 1);
    EXPECT_FALSE(settings.screenshotCapture);
    EXPECT_TRUE(settings.blur);
    EXPECT_EQ(settings.blurIndex, 7);

    // A reply without addresses keeps the list.
    queue(Record("1790001000"));
    winInet_.reply("statuscode=1&screenrecordid=9877");
    sender_.runPass();
    EXPECT_EQ(addresses_.list(),
              (std::vector<std::string>{"https://up1/upload", "https://up2/upload"}));
}

TEST_F(CacheSenderTest, RecordsGoOldestFirstAndOtherUsersFilesStay) {
    for (const char* t : {"1790000600", "1790000000", "1790000300"}) {
        queue(Record(t));
    }
    ScreenRecordText other = Record("1790000100");
    other.userId = "13";
    const std::string otherPath = queue(other);
    for (int n = 0; n < 3; ++n) {
        winInet_.reply("statuscode=1&screenrecordid=" + std::to_string(100 + n));
    }
    sender_.runPass();
    ASSERT_EQ(winInet_.posts.size(), 3u);
    EXPECT_EQ(posted(0, "logtime"), "1790000000");
    EXPECT_EQ(posted(1, "logtime"), "1790000300");
    EXPECT_EQ(posted(2, "logtime"), "1790000600");
    EXPECT_TRUE(fs::exists(otherPath));
    EXPECT_EQ(cache_.count("12"), 0u);
}

TEST_F(CacheSenderTest, RefusalsAndLostRepliesKeepTheRecord) {
    const std::string path = queue(Record());
    const std::string before = ReadWholeFile(path);

    winInet_.fail(0, 12029);
    sender_.runPass();
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_TRUE(
        operationLogged("add_screen|failed (log_time=1790000400, http_status=0, "
                        "last_error=12029)"));

    winInet_.reply("statuscode=2&reason=busy");
    sender_.runPass();
    EXPECT_EQ(ReadWholeFile(path), before);
    EXPECT_TRUE(operationLogged("add_screen|received (log_time=1790000400, statuscode=2)"));
    EXPECT_TRUE(
        log_.contains("main|[DoAddScreenRequest]|add screen unsuccessfully "
                      "(projectid=34 logtime=1790000400 video=0 screensaver=0"));

    // A lost reply is not counted; a refusal is.
    winInet_.reply(kAccepted);
    sender_.runPass();
    ASSERT_EQ(winInet_.posts.size(), 3u);
    EXPECT_EQ(posted(0, "n_try"), "0");
    EXPECT_EQ(posted(1, "n_try"), "0");
    EXPECT_EQ(posted(2, "n_try"), "1");
    EXPECT_FALSE(fs::exists(path));
}

// After a restart the service knows no session: the pass stops at the first refusal, which is
// no try of the record, and asks for a new login; the records go once it came.
TEST_F(CacheSenderTest, ASessionTheServiceNoLongerKnowsStopsThePassWithoutCountingATry) {
    const std::string first = queue(Record());
    ScreenRecordText later = Record();
    later.logTime = "1790001000";
    const std::string second = queue(later);

    winInet_.reply("statuscode=0&reason=400101");
    sender_.runPass();
    EXPECT_EQ(winInet_.posts.size(), 1u);
    EXPECT_EQ(senderSession_.sessionsUnknown, 1);
    EXPECT_FALSE(operationLogged("add_screen|received (log_time=1790000400, statuscode=0)"));
    EXPECT_TRUE(log_.contains("The service does not know the session"));

    winInet_.reply(kAccepted);
    winInet_.reply(kAccepted);
    sender_.runPass();
    ASSERT_EQ(winInet_.posts.size(), 3u);
    EXPECT_EQ(posted(1, "n_try"), "0");
    EXPECT_EQ(posted(1, "logtime"), "1790000400");
    EXPECT_EQ(posted(2, "logtime"), "1790001000");
    EXPECT_FALSE(fs::exists(first));
    EXPECT_FALSE(fs::exists(second));
}

// An answer that refuses the record itself (too large for the service, say) counts as a
// refusal; after a few the record waits for the next session and newer records go meanwhile.
TEST_F(CacheSenderTest, RecordRefusedForGoodWaitsForTheNextSession) {
    const struct {
        const char* name;
        HttpVariation variation;
        HttpResult answer;
    } cases[] = {
        {"wininet 413", HttpVariation::WinInet, {false, 413, 0, ""}},
        {"winhttp 413", HttpVariation::WinHttp, {true, 413, 0, "<html>too large</html>"}},
        {"wininet 400", HttpVariation::WinInet, {false, 400, 0, ""}},
    };
    int64_t logTime = 1790000400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        senderSession_.target.variation = c.variation;
        ScriptedTransport& transport = c.variation == HttpVariation::WinInet ? winInet_ : winHttp_;
        const std::string stuck = queue(Record(std::to_string(logTime)));
        const size_t postsBefore = transport.posts.size();
        for (int pass = 0; pass < AddScreenRequest::kRefusalsBeforeStuck; ++pass) {
            transport.script.push_back(c.answer);
            sender_.runPass();
            EXPECT_EQ(FindField(transport.posts.back().body, "n_try"), std::to_string(pass));
        }
        EXPECT_TRUE(cache_.listPass("12").empty());
        EXPECT_TRUE(operationLogged("add_screen|refused (log_time=" + std::to_string(logTime) +
                                    ", http_status=" + std::to_string(c.answer.httpStatus) + ")"));

        const std::string newer = queue(Record(std::to_string(logTime + 600)));
        transport.reply(kAccepted);
        sender_.runPass();
        EXPECT_EQ(transport.posts.size() - postsBefore,
                  AddScreenRequest::kRefusalsBeforeStuck + 1u);
        EXPECT_EQ(FindField(transport.posts.back().body, "logtime"), std::to_string(logTime + 600));
        EXPECT_FALSE(fs::exists(newer));
        EXPECT_TRUE(fs::exists(stuck));
        EXPECT_EQ(cache_.count("12"), 1u);

        // The next session tries it again.
        cache_.forgetStuck();
        transport.reply(kAccepted);
        sender_.runPass();
        EXPECT_FALSE(fs::exists(stuck));
        logTime += 3600;
    }
}

// Statuses that depend on the moment, the address or the login keep the record in every pass.
TEST_F(CacheSenderTest, OtherHttpFailuresNeverLeaveTheRecordOut) {
    const std::string path = queue(Record());
    for (const int status : {401, 403, 404, 408, 429, 500, 503}) {
        for (int pass = 0; pass < AddScreenRequest::kRefusalsBeforeStuck; ++pass) {
            winInet_.fail(status, 0);
            sender_.runPass();
        }
        EXPECT_EQ(cache_.listPass("12"), std::vector<std::string>{path}) << status;
    }
}

// However often a slot fails, each kind of failure becomes one user operation: the operations
// travel with the next records, which would otherwise grow with every try.
TEST_F(CacheSenderTest, ASlotThatKeepsFailingNotesEachKindOfFailureOnce) {
    queue(Record());
    for (int n = 0; n < 5; ++n) {
        for (const HttpResult& answer :
             {NoReply(0, 12029), Reply("statuscode=2"), NoReply(413, 0)}) {
            winInet_.script.push_back(answer);
            cache_.forgetStuck();
            sender_.runPass();
        }
    }
    EXPECT_EQ(winInet_.posts.size(), 15u);
    EXPECT_EQ(operations_.items(),
              (std::vector<std::string>{
                  "add_screen|failed (log_time=1790000400, http_status=0, last_error=12029)",
                  "add_screen|received (log_time=1790000400, statuscode=2)",
                  "add_screen|refused (log_time=1790000400, http_status=413)"}));

    // Once the record is taken, a new failure of the slot is told again.
    cache_.forgetStuck();
    winInet_.reply(kAccepted);
    sender_.runPass();
    queue(Record());
    winInet_.fail(0, 12029);
    sender_.runPass();
    EXPECT_EQ(operations_.items().size(), 4u);
}

TEST_F(CacheSenderTest, AcceptedReplyWithoutAUsableIdIsSentAgain) {
    const std::string path = queue(Record());
    for (const char* reply : {"statuscode=1", "statuscode=1&screenrecordid=..%2Fx",
                              "statuscode=1&screenrecordid=a/b"}) {
        winInet_.reply(reply);
        sender_.runPass();
        EXPECT_EQ(stored(path).action, "addscreenrecord") << reply;
    }
    EXPECT_TRUE(uploader_.uploads.empty());
    winInet_.reply(kAccepted);
    sender_.runPass();
    EXPECT_EQ(posted(3, "n_try"), "3");
    EXPECT_FALSE(fs::exists(path));
    ASSERT_EQ(uploader_.uploads.size(), 1u);
}

TEST_F(CacheSenderTest, SystemMessageKeepsTheRecordAndExceptionsReachTheSession) {
    const std::string path = queue(Record());
    winInet_.reply("statuscode=9&sysmessage_title=Hi&sysmessage_body=Read%20me");
    sender_.runPass();
    EXPECT_TRUE(fs::exists(path));
    ASSERT_EQ(senderSession_.systemMessages.size(), 1u);
    EXPECT_EQ(FindField(senderSession_.systemMessages[0], "sysmessage_title"), "Hi");

    const struct {
        const char* code;
        bool raised;
    } cases[] = {{"100001", true}, {"100000", false}, {"12x", false}, {"", false}};
    for (const auto& c : cases) {
        senderSession_.exceptions.clear();
        queue(Record());
        winInet_.reply(kAccepted + "&exception_code=" + c.code +
                       "&exception_message=Task%20closed&need_refresh_tasks=1");
        sender_.runPass();
        EXPECT_FALSE(fs::exists(path)) << c.code;
        ASSERT_EQ(senderSession_.exceptions.size(), c.raised ? 1u : 0u) << c.code;
        if (c.raised) {
            EXPECT_EQ(senderSession_.exceptions[0].code, 100001);
            EXPECT_EQ(senderSession_.exceptions[0].message, "Task closed");
            EXPECT_TRUE(senderSession_.exceptions[0].needRefreshTasks);
            EXPECT_TRUE(log_.contains("debug|HandleAppException|Suspend client program"));
        }
    }
}

// The record becomes its upload request before the upload starts, so a failed (or interrupted)
// upload leaves the upload owed, never the images lost.
TEST_F(CacheSenderTest, FailedUploadLeavesTheUploadRequestUnderTheSameName) {
    const std::string path = queue(Record());
    winInet_.reply(kAccepted);
    std::vector<std::string> actionsDuringUpload;
    uploader_.duringUpload = [&](const UploadData&) {
        actionsDuringUpload.push_back(stored(path).action);
    };
    uploader_.results = {0, -1};
    sender_.runPass();
    const StoredRequest left = stored(path);
    EXPECT_EQ(left.action, "uploadscreen");
    EXPECT_EQ(left.screenRecordId, "9876");
    EXPECT_EQ(left.myTime, "1700000000");
    EXPECT_EQ(left.fileId, "12_1790000400");
    EXPECT_EQ(left.serverSignature, kServerSig);
    EXPECT_EQ(left.putUrl1, "https%3A%2F%2Fs%2Fa.jpg%3FExpires%3D1%26Signature%3Dsig1");
    EXPECT_EQ(left.putUrl2, "https%3A%2F%2Fs%2Fb.jpg");
    EXPECT_TRUE(
        log_.contains("main|[UploadScreen]|upload screen unsuccessfully (projectid=34 "
                      "screenrecordid=9876)"));

    sender_.runPass();  // fails again
    sender_.runPass();  // succeeds
    EXPECT_EQ(actionsDuringUpload,
              (std::vector<std::string>{"uploadscreen", "uploadscreen", "uploadscreen"}));
    ASSERT_EQ(uploader_.uploads.size(), 3u);
    EXPECT_EQ(uploader_.uploads[1].data.num_of_try, 1);
    EXPECT_EQ(uploader_.uploads[2].data.num_of_try, 2);
    EXPECT_TRUE(uploader_.uploads[2].data.iscacheok);
    EXPECT_EQ(uploader_.uploads[2].data.screenrecordid, "9876");
    EXPECT_EQ(uploader_.uploads[2].data.mytime, "1700000000");
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(winInet_.posts.size(), 1u);
}

// A request deleted after its images would, when the process ends between the two, be taken at
// the next start for an upload whose screenshot is gone; the images go last.
TEST_F(CacheSenderTest, ImagesAreReleasedOnlyAfterTheRequestLeftTheCache) {
    const std::string accepted = queue(Record());
    const std::string cached =
        folder_.write("req_cache/req_12_1790001000.xml",
                      UploadScreenDocument({"9876", "12", "34", "1790001000", "1", "f", "0x0",
                                            kServerSig, "d", "", "", ""}));
    screenshot("1790001000");
    winInet_.reply(kAccepted);
    std::vector<bool> requestLeftAtRelease;
    uploader_.duringRelease = [&](const std::string& logTime) {
        requestLeftAtRelease.push_back(
            fs::exists(RequestFilePath(cacheFolder_, "12", std::stoll(logTime))));
    };
    sender_.runPass();
    EXPECT_EQ(uploader_.released, (std::vector<std::string>{"1790000400", "1790001000"}));
    EXPECT_EQ(requestLeftAtRelease, (std::vector<bool>{false, false}));
    EXPECT_FALSE(fs::exists(accepted));
    EXPECT_FALSE(fs::exists(cached));

    // A failed upload keeps both.
    queue(Record("1790001600"));
    winInet_.reply(kAccepted);
    uploader_.results = {0};
    sender_.runPass();
    EXPECT_EQ(uploader_.released.size(), 2u);
}

TEST_F(CacheSenderTest, UploadResultsDecideWhetherTheRequestStays) {
    const struct {
        int result;
        bool kept;
    } cases[] = {{1, false}, {0, true}, {-1, true}, {2, false}, {-9, false}};
    for (const auto& c : cases) {
        const std::string path = queue(Record());
        winInet_.reply(kAccepted);
        uploader_.results = {c.result};
        sender_.runPass();
        EXPECT_EQ(fs::exists(path), c.kept) << c.result;
        fs::remove(path);
    }
}

TEST_F(CacheSenderTest, RecordsWithoutUploadLeaveNoImages) {
    const struct {
        const char* screensaver;
        const char* captureScreen;
        bool addressesTaken;
    } cases[] = {{"1", "1", false}, {"0", "0", true}, {"1", "0", false}};
    for (const auto& c : cases) {
        addresses_.set({"https://up0/upload"}, "https://up0/upload");
        ScreenRecordText record = Record();
        record.screensaver = c.screensaver;
        record.captureScreen = c.captureScreen;
        const std::string path = queue(record);
        winInet_.reply(kAccepted);
        sender_.runPass();
        const std::string& body = winInet_.posts.back().body;
        EXPECT_EQ(body.find("&screensaver=1&") != std::string::npos,
                  std::string(c.screensaver) == "1");
        EXPECT_EQ(body.find("&enable_screenshot_capture=0&") != std::string::npos,
                  std::string(c.captureScreen) == "0");
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(screenshotLeft(record.logTime));
        EXPECT_FALSE(fs::exists(imageFolder_ + "/screen_" + record.logTime + "_thumb.jpg"));
        EXPECT_EQ(addresses_.primary() == "https://up1/upload", c.addressesTaken);
    }
    EXPECT_TRUE(uploader_.uploads.empty());
}

TEST_F(CacheSenderTest, AuxiliaryUploadIsSentWithItsPlaceholders) {
    const std::string path = AuxiliaryRequestFilePath(cacheFolder_, "12", 1790000420);
    WriteWholeFile(path, AuxiliaryUploadDocument({"12", "34", "1790000420", "1790000421"}));
    screenshot("1790000420");
    sender_.runPass();
    ASSERT_EQ(uploader_.uploads.size(), 1u);
    const UploadData& upload = uploader_.uploads[0].data;
    EXPECT_EQ(upload.screenrecordid, "0");
    EXPECT_EQ(upload.fileid, "12_1790000420");
    EXPECT_EQ(upload.filecrc32, "filecrc32_TODO");
    EXPECT_EQ(upload.serversig, "serversig_TODO");
    EXPECT_FALSE(upload.iscacheok);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(winInet_.posts.empty());
}

TEST_F(CacheSenderTest, UploadWithoutItsScreenshotIsKeptAsideAndReported) {
    const std::string cached =
        folder_.write("req_cache/req_12_1790000100.xml",
                      UploadScreenDocument({"9876", "12", "34", "1790000100", "1", "f", "0x0", "s",
                                            "d", "", "", ""}));
    const std::string accepted = queue(Record(), false);
    winInet_.reply(kAccepted);
    sender_.runPass();
    EXPECT_TRUE(uploader_.uploads.empty());
    EXPECT_FALSE(fs::exists(cached));
    EXPECT_FALSE(fs::exists(accepted));
    EXPECT_EQ(stored(cacheFolder_ + "/bad/req_12_1790000100.xml").action, "uploadscreen");
    EXPECT_EQ(stored(cacheFolder_ + "/bad/req_12_1790000400.xml").action, "uploadscreen");
    EXPECT_TRUE(operationLogged("upload_screen|screenshot missing (log_time=1790000100)"));
    EXPECT_TRUE(operationLogged("upload_screen|screenshot missing (log_time=1790000400)"));
    EXPECT_EQ(cache_.count("12"), 0u);
}

TEST_F(CacheSenderTest, UploadRequestsThatCanNeverBeSentStayButAreSkipped) {
    const struct {
        const char* name;
        UploadScreenRequest request;
        const char* logged;
    } cases[] = {
        {"req_12_1790000001.xml",
         {"", "12", "34", "1790000001", "1", "f", "0x0", "s", "d", "", "", ""},
         "**CRITICAL ERROR** cached entry for uploadscreen has empty screenrecordid "},
        {"req_12_1790000002.xml",
         {"9876", "13", "34", "1790000002", "1", "f", "0x0", "s", "d", "", "", ""},
         "Found cache node that does not belong to the user (cache node userid=13, my userid=12)"},
        {"req_12_1790000003.xml",
         {"9876", "12", "34", "", "1", "f", "0x0", "s", "d", "", "", ""},
         "Read empty logtime from XML in memory"},
    };
    for (const auto& c : cases) {
        folder_.write(std::string("req_cache/") + c.name, UploadScreenDocument(c.request));
    }
    sender_.runPass();
    for (const auto& c : cases) {
        EXPECT_TRUE(fs::exists(cacheFolder_ + "/" + c.name)) << c.name;
        EXPECT_TRUE(log_.contains(c.logged)) << c.logged;
    }
    EXPECT_TRUE(uploader_.uploads.empty());
    EXPECT_EQ(cache_.listPass("12").size(), 0u);
    EXPECT_EQ(cache_.count("12"), 3u);
}

// The dump of an upload request without a log time shows the file, not its addresses' signatures.
TEST_F(CacheSenderTest, EmptyLogTimeDumpHidesThePutAddressSignatures) {
    const std::string path = folder_.write(
        "req_cache/req_12_1790000003.xml",
        UploadScreenDocument({"9876", "12", "34", "", "1", "f", "0x0", "s", "d",
                              "https://s.test/a.jpg?Expires=9&Signature=plainsig1234",
                              "https%3A%2F%2Fs.test%2Fb.jpg%3FExpires%3D9%26Signature%3Dencsig5678",
                              "https://s3.test/c.jpg?X-Amz-Signature=amzsig9012&x=1"}));
    sender_.runPass();
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(log_.contains("Read empty logtime from XML in memory"));
    EXPECT_TRUE(
        log_.contains("<puturl_1>https://s.test/a.jpg?Expires=9&amp;Signature=***</puturl_1>"));
    for (const char* signature : {"plainsig1234", "encsig5678", "amzsig9012"}) {
        expectNotLogged(signature);
    }
}

// The uploaders refuse values that are not plain at every try: an accepted record, or an upload
// request, with such a value goes to the bad folder with a user operation instead.
TEST_F(CacheSenderTest, UploadWithValuesTheUploadersRefuseIsKeptAsideAndReported) {
    const struct {
        const char* crc32;
        const char* serverSig;
        const char* operation;
    } cases[] = {
        {"Error: [0x00000015]", kServerSig, "filecrc32 not plain"},
        {"0x1a2b3c4d", "ab cd", "serversig not plain"},
        {"0x1a2b3c4d", "..%2Fsig", "serversig not plain"},
        {"0x1a2b3c4d", "", "serversig not plain"},
    };
    int64_t logTime = 1790000400;
    for (const auto& c : cases) {
        ScreenRecordText record = Record(std::to_string(logTime));
        record.fileCrc32 = c.crc32;
        queue(record);
        winInet_.reply("statuscode=1&screenrecordid=9876&serversig=" + std::string(c.serverSig));
        folder_.write("req_cache/req_12_" + std::to_string(logTime + 1) + ".xml",
                      UploadScreenDocument({"9876", "12", "34", std::to_string(logTime + 1), "1",
                                            "f", c.crc32, c.serverSig, "d", "", "", ""}));
        screenshot(std::to_string(logTime + 1));
        sender_.runPass();
        for (const int64_t t : {logTime, logTime + 1}) {
            const std::string name = "req_12_" + std::to_string(t) + ".xml";
            EXPECT_FALSE(fs::exists(cacheFolder_ + "/" + name)) << c.operation;
            EXPECT_EQ(stored(cacheFolder_ + "/bad/" + name).action, "uploadscreen");
            EXPECT_TRUE(operationLogged("upload_screen|" + std::string(c.operation) +
                                        " (log_time=" + std::to_string(t) + ")"))
                << c.operation;
        }
        logTime += 600;
    }
    EXPECT_TRUE(uploader_.uploads.empty());
    EXPECT_EQ(cache_.count("12"), 0u);
}

// A pass that is under way when the user logs out, or another user logs in, sends none of the
// old user's files after that moment.
TEST_F(CacheSenderTest, PassEndsWhenItsUserIsNoLongerLoggedIn) {
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"logout", [&] { senderSession_.logOut(); }},
        {"other user", [&] { senderSession_.logIn("13"); }},
    };
    for (const auto& c : cases) {
        senderSession_.logIn("12");
        const size_t postsBefore = winInet_.posts.size();
        const size_t uploadsBefore = uploader_.uploads.size();
        const std::vector<std::string> paths = {
            queue(Record("1790000000")), queue(Record("1790000600")), queue(Record("1790001200"))};
        const std::string upload =
            folder_.write("req_cache/req_12_1790001800.xml",
                          UploadScreenDocument({"9876", "12", "34", "1790001800", "1", "f", "0x0",
                                                kServerSig, "d", "", "", ""}));
        screenshot("1790001800");
        winInet_.reply(kAccepted);
        uploader_.duringUpload = [&](const UploadData&) { c.change(); };
        sender_.runPass();
        EXPECT_EQ(winInet_.posts.size() - postsBefore, 1u) << c.name;
        EXPECT_EQ(uploader_.uploads.size() - uploadsBefore, 1u) << c.name;
        EXPECT_FALSE(fs::exists(paths[0])) << c.name;
        EXPECT_TRUE(fs::exists(paths[1])) << c.name;
        EXPECT_TRUE(fs::exists(paths[2])) << c.name;
        EXPECT_TRUE(fs::exists(upload)) << c.name;
        uploader_.duringUpload = nullptr;
        for (const std::string& path : paths) {
            fs::remove(path);
        }
        fs::remove(upload);
    }
}

// A login as someone else while the record is out leaves its upload owed to its own user.
TEST_F(CacheSenderTest, RecordAcceptedWhileAnotherUserLogsInIsNotUploaded) {
    const std::string path = queue(Record());
    winInet_.reply(kAccepted);
    winInet_.beforeEachPost = [&] { senderSession_.logIn("13"); };
    sender_.runPass();
    EXPECT_TRUE(uploader_.uploads.empty());
    EXPECT_EQ(stored(path).action, "uploadscreen");
}

TEST_F(CacheSenderTest, UploadWorkerSwitchChoosesTheWorkerUpload) {
    senderSession_.uploadWorker = true;
    queue(Record());
    winInet_.reply(kAccepted);
    sender_.runPass();
    ASSERT_EQ(uploader_.uploads.size(), 1u);
    EXPECT_TRUE(uploader_.uploads[0].worker);
    EXPECT_FALSE(log_.contains("Start upload"));
}

TEST_F(CacheSenderTest, WinHttpSessionsSendThroughWinHttp) {
    senderSession_.target.variation = HttpVariation::WinHttp;
    const std::string path = queue(Record());
    winHttp_.fail(0, 12002);
    sender_.runPass();
    EXPECT_TRUE(winInet_.posts.empty());
    ASSERT_EQ(winHttp_.posts.size(), 1u);
    EXPECT_TRUE(fs::exists(path));
    EXPECT_TRUE(
        log_.contains("debug|[DoAddScreenRequest]|Receive **Invalid Status** "
                      "(HttpStatus=0 LastError=12002)"));
}

TEST_F(CacheSenderTest, NothingIsSentAfterLogout) {
    const std::string path = queue(Record());
    senderSession_.logOut();
    sender_.runPass();
    EXPECT_TRUE(winInet_.posts.empty());
    EXPECT_TRUE(fs::exists(path));
}

// Without new records a pass runs at the first tick and then at every fourth; a new record
// brings the next pass forward to the next tick.
TEST_F(CacheSenderTest, PassesFollowTheTicksAndTheWakeUpFlag) {
    CountedSleep sleep(12);
    CacheSender sender(parts(), sleep);
    std::vector<int> passesAfterSleep;
    size_t passesSeen = 0;
    sleep.beforeSleep = [&](int taken) {
        const std::vector<std::string> lines = log_.lines();
        const size_t passes = static_cast<size_t>(std::count(
            lines.begin(), lines.end(),
            "debug|[CacheHandleThreadFunc2]|***** Entering thread (process queued requests) "
            "*****"));
        if (passes > passesSeen) {
            passesAfterSleep.push_back(taken);
            passesSeen = passes;
        }
        if (taken == 6) {
            sender.wakeUp();
        }
    };
    sender.CacheHandleThreadFunc2();
    EXPECT_EQ(passesAfterSleep, (std::vector<int>{1, 5, 7, 11}));
    EXPECT_TRUE(log_.contains("debug|[CacheHandleThreadFunc2]|WakeupNow=true, set count=1"));
}

TEST_F(CacheSenderTest, StopEndsTheSleepAndARunningUploadWithoutLosingIt) {
    const std::string path = queue(Record());
    winInet_.reply(kAccepted);
    std::atomic<bool> uploading{false};
    uploader_.duringUpload = [&](const UploadData&) {
        uploading = true;
        while (!uploader_.stopped) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    };
    CountedSleep firstTick(1);
    CacheSender sender(parts(), firstTick);
    sender.start();
    while (!uploading) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    sender.stop();
    EXPECT_EQ(stored(path).action, "uploadscreen");
}

}  // namespace
}  // namespace tx::test

// The pre-signed upload against servers that keep each request's raw bytes: one PUT per file with
// the file as its body, the statuses that count as stored, missing files, refused redirects,
// failed steps and the lines it logs.

#include "formupload/put_file_to_s3.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/capturing_http_server.h"
#include "tests/support/environment.h"
#include "tests/support/faulty_file_io.h"
#include "tests/support/files.h"
#include "tests/support/loopback_port.h"
#include "tests/support/recording_upload_log.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using test::CaptureAnswer;
using test::CapturingHttpServer;

// A screenshot with bytes a text reader would stop or stumble at.
const std::string kScreenshot("\xFF\xD8\xFF\xE0\0\r\n\r\nscreen\xFF\xD9", 17);
const std::string kThumbnail("\xFF\xD8 thumb \xFF\xD9");
const std::string kWebcam("\xFF\xD8 webcam \xFF\xD9");

const std::string kExecuteLine = "Execute PutFileToS3::DoUpload() (rev 1.6.20260520_s3)";
const std::string kFinishLine = "Finish executing PutFileToS3::DoUpload() (rev 1.6.20260520_s3)";

CaptureAnswer Status(int code, const char* reason, const std::string& headers = {}) {
    CaptureAnswer answer;
    answer.status = code;
    answer.reason = reason;
    answer.headers = headers;
    answer.body = "<Error><Code>Whatever</Code></Error>";
    return answer;
}

class PutFileToS3Test : public testing::Test {
  protected:
    void SetUp() override {
        // As in every process that uploads: a dropped connection fails the put, not the process.
        std::signal(SIGPIPE, SIG_IGN);
        // Loopback requests go straight to the test's servers.
        test::ClearProxyEnvironment();
        ASSERT_TRUE(storage_.start());
    }

    // A pre-signed address of `object` on `server`.
    static std::string Presigned(const CapturingHttpServer& server, const std::string& object) {
        return server.address("/storage/tx-shots-1/" + object +
                              "?Expires=1790004000&Signature=5ecret" + object);
    }

    bool upload(const std::string& address1, const std::string& address2,
                const std::string& address3, int timeout = 5) {
        return uploader_.DoUpload("12_1790000400", address1, screenshot_, address2, thumbnail_,
                                  address3, webcam_, log_, timeout);
    }
    bool uploadToStorage() {
        return upload(Presigned(storage_, "screen.jpg"), Presigned(storage_, "thumb.jpg"),
                      Presigned(storage_, "video.jpg"));
    }

    std::string resultLine(const std::string& path, int status) const {
        return "Upload result for " + path + " HTTP status=" + std::to_string(status);
    }

    test::TempFolder folder_;
    const std::string screenshot_ = folder_.write("screen_1790000400.jpg", kScreenshot);
    const std::string thumbnail_ = folder_.write("screen_1790000400_thumb.jpg", kThumbnail);
    const std::string webcam_ = folder_.write("video_1790000400.jpg", kWebcam);
    CapturingHttpServer storage_;
    test::RecordingUploadLog log_;
    PutFileToS3 uploader_;
};

TEST_F(PutFileToS3Test, PutsEachFileByteForByteToItsAddress) {
    ASSERT_TRUE(uploadToStorage());

    const std::vector<std::string> requests = storage_.requests();
    ASSERT_EQ(requests.size(), 3u);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"screen.jpg", kScreenshot}, {"thumb.jpg", kThumbnail}, {"video.jpg", kWebcam}};
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& [object, bytes] = expected[i];
        SCOPED_TRACE(object);
        const test::SplitRequest request = test::SplitRawRequest(requests[i]);
        EXPECT_EQ(request.requestLine, "PUT /storage/tx-shots-1/" + object +
                                           "?Expires=1790004000&Signature=5ecret" + object +
                                           " HTTP/1.1\r");
        const std::set<std::string> headers = {
            "Host: 127.0.0.1:" + std::to_string(storage_.port()) + "\r",
            "User-Agent: PutAgent\r",
            "Accept: */*\r",
            "Content-Type: JPG\r",
            "Connection: close\r",
            "Content-Length: " + std::to_string(bytes.size()) + "\r",
        };
        EXPECT_EQ(request.headers, headers);
        EXPECT_EQ(request.body, bytes);
    }
    // The signature of the first address stays out of the log.
    EXPECT_EQ(log_.lines, (std::vector<std::string>{
                              kExecuteLine,
                              "url1: " + storage_.address("/storage/tx-shots-1/screen.jpg") +
                                  "?Expires=1790004000&Signature=***",
                              resultLine(screenshot_, 200), resultLine(thumbnail_, 200),
                              resultLine(webcam_, 200), kFinishLine}));
}

TEST_F(PutFileToS3Test, OnlyAStatusFrom200To299CountsAsStored) {
    const struct {
        int status;
        const char* reason;
        bool stored;
    } cases[] = {
        {200, "OK", true},
        {201, "Created", true},
        {204, "No Content", true},
        {299, "Whatever", true},
        {300, "Multiple Choices", false},
        {400, "Bad Request", false},
        {403, "Forbidden", false},
        {404, "Not Found", false},
        {500, "Internal Server Error", false},
        {503, "Service Unavailable", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        CapturingHttpServer server(Status(c.status, c.reason));
        ASSERT_TRUE(server.start());
        log_.lines.clear();
        EXPECT_EQ(uploader_.PutFile(Presigned(server, "screen.jpg"), screenshot_, log_, false, 5),
                  c.stored);
        EXPECT_EQ(server.requests().size(), 1u);
        EXPECT_EQ(log_.lines, std::vector<std::string>{resultLine(screenshot_, c.status)});
    }
}

// The answer needs the screenshot and the thumbnail; the webcam image may fail or be missing.
TEST_F(PutFileToS3Test, TheAnswerIsTheScreenshotsAndTheThumbnails) {
    CapturingHttpServer refusing(Status(403, "Forbidden"));
    ASSERT_TRUE(refusing.start());
    const std::string missing = folder_ / "screen_missing.jpg";
    const std::string empty = folder_.write("screen_empty.jpg", "");
    const struct {
        const char* what;
        std::string screenshot, thumbnail, webcam;
        bool refuseScreenshot, refuseThumbnail, refuseWebcam;
        bool stored;
        size_t puts;  // requests that reached the servers
    } cases[] = {
        {"all there", screenshot_, thumbnail_, webcam_, false, false, false, true, 3},
        {"no screenshot", missing, thumbnail_, webcam_, false, false, false, false, 2},
        {"no thumbnail", screenshot_, missing, webcam_, false, false, false, false, 2},
        {"no webcam image", screenshot_, thumbnail_, missing, false, false, false, true, 2},
        {"no images", missing, missing, missing, false, false, false, false, 0},
        {"an empty screenshot", empty, thumbnail_, webcam_, false, false, false, true, 3},
        {"screenshot refused", screenshot_, thumbnail_, webcam_, true, false, false, false, 3},
        {"thumbnail refused", screenshot_, thumbnail_, webcam_, false, true, false, false, 3},
        {"webcam image refused", screenshot_, thumbnail_, webcam_, false, false, true, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = storage_.requests().size() + refusing.requests().size();
        log_.lines.clear();
        auto to = [&](bool refuse, const char* object) {
            return Presigned(refuse ? refusing : storage_, object);
        };
        EXPECT_EQ(uploader_.DoUpload("12_1790000400", to(c.refuseScreenshot, "screen.jpg"),
                                     c.screenshot, to(c.refuseThumbnail, "thumb.jpg"), c.thumbnail,
                                     to(c.refuseWebcam, "video.jpg"), c.webcam, log_, 5),
                  c.stored);
        EXPECT_EQ(storage_.requests().size() + refusing.requests().size() - before, c.puts);
        for (const std::string& path : {c.screenshot, c.thumbnail, c.webcam}) {
            const bool notFound = std::find(log_.lines.begin(), log_.lines.end(),
                                            "Local file not found: " + path) != log_.lines.end();
            EXPECT_EQ(notFound, path == missing) << path;
        }
        EXPECT_EQ(log_.lines.front(), kExecuteLine);
        EXPECT_EQ(log_.lines.back(), kFinishLine);
    }
    // The empty screenshot went out as an empty body.
    bool emptyBodySent = false;
    for (const std::string& request : storage_.requests()) {
        const test::SplitRequest split = test::SplitRawRequest(request);
        emptyBodySent |= split.requestLine.find("/screen.jpg?") != std::string::npos &&
                         split.headers.count("Content-Length: 0\r") == 1 && split.body.empty();
    }
    EXPECT_TRUE(emptyBodySent);
}

// A redirect is a failed put: its target never sees the file.
TEST_F(PutFileToS3Test, RedirectsAreNeverFollowed) {
    for (const int status : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(status);
        CapturingHttpServer redirecting(
            Status(status, "Moved", "Location: " + Presigned(storage_, "screen.jpg") + "\r\n"));
        ASSERT_TRUE(redirecting.start());
        const size_t before = storage_.requests().size();
        log_.lines.clear();
        EXPECT_FALSE(
            uploader_.PutFile(Presigned(redirecting, "screen.jpg"), screenshot_, log_, false, 5));
        EXPECT_EQ(redirecting.requests().size(), 1u);
        EXPECT_EQ(storage_.requests().size(), before);
        EXPECT_EQ(log_.lines, std::vector<std::string>{resultLine(screenshot_, status)});
    }
}

TEST_F(PutFileToS3Test, AFailedStepLogsItsRoutineItsNumberAndItsText) {
    CaptureAnswer stall;
    stall.kind = CaptureAnswer::Kind::Stall;
    CapturingHttpServer stalling(stall);
    ASSERT_TRUE(stalling.start());
    CaptureAnswer drop;
    drop.kind = CaptureAnswer::Kind::Drop;
    CapturingHttpServer dropping(drop);
    ASSERT_TRUE(dropping.start());
    const std::string unreachable =
        "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort()) + "/storage/b/k";
    CapturingHttpServer plain;
    ASSERT_TRUE(plain.start());
    const std::string tlsToPlain =
        "https://127.0.0.1:" + std::to_string(plain.port()) + "/storage/b/k";
    const struct {
        const char* what;
        std::string address;
        std::string line;
    } cases[] = {
        {"no answer within the time-out", Presigned(stalling, "screen.jpg"),
         "HttpSendRequestA failed. Error Code: 12002 (The operation timed out)"},
        {"connection dropped", Presigned(dropping, "screen.jpg"),
         "HttpSendRequestA failed. Error Code: 12030 (The connection with the server was "
         "terminated abnormally)"},
        {"unreachable", unreachable,
         "HttpSendRequestA failed. Error Code: 12029 (A connection with the server could not be "
         "established)"},
        {"TLS to a plain server", tlsToPlain,
         "HttpSendRequestA failed. Error Code: 12157 (An error occurred in the secure channel "
         "support)"},
        {"foreign scheme", "ftp://127.0.0.1/storage/b/k",
         "InternetCrackUrlA failed. Error: 12006 (The URL does not use a recognized protocol). "
         "URL might be malformed."},
        {"no host", "http://:8080/storage/b/k",
         "InternetCrackUrlA failed. Error: 12005 (The URL is invalid). URL might be malformed."},
        {"no address", "",
         "InternetCrackUrlA failed. Error: 12005 (The URL is invalid). URL might be malformed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log_.lines.clear();
        EXPECT_FALSE(uploader_.PutFile(c.address, screenshot_, log_, false, 1));
        EXPECT_EQ(log_.lines, std::vector<std::string>{c.line});
    }
    EXPECT_EQ(storage_.requests().size(), 0u);
}

TEST_F(PutFileToS3Test, AFileThatDoesNotFitIntoMemoryIsNotSent) {
    test::FaultyFileIo files;
    PutFileToS3 uploader({}, files);
    // The size is looked at first, then the file is read.
    files.arm(2, test::FileFault::FailBefore, ENOMEM);
    EXPECT_FALSE(uploader.PutFile(Presigned(storage_, "screen.jpg"), screenshot_, log_, true, 5));
    EXPECT_TRUE(files.fired());
    EXPECT_EQ(log_.lines,
              std::vector<std::string>{"Critical Failure: System ran out of memory reading file " +
                                       screenshot_});
    EXPECT_EQ(storage_.requests().size(), 0u);
}

}  // namespace
}  // namespace tx

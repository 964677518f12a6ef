// The pre-signed upload helper as the client starts it: a process with eleven arguments, checked
// by the requests a capturing server receives, the status file and the lines it leaves.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/capturing_http_server.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using test::CaptureAnswer;
using test::CapturingHttpServer;

const std::string kUrlput = TX_APP_FOLDER "urlput";
constexpr int kUnusableArgumentsExit = 247;  // -9 as the system reports it

// Environment without proxies, so that loopback requests go straight to the test's servers.
std::vector<std::string> DirectEnvironment() {
    std::vector<std::string> environment = test::EnvironmentWithout("http_proxy");
    for (const char* name :
         {"https_proxy", "HTTPS_PROXY", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "SSL_CERT_FILE"}) {
        std::erase_if(environment, [name](const std::string& entry) {
            return entry.rfind(std::string(name) + "=", 0) == 0;
        });
    }
    return environment;
}

class UrlputTest : public testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(storage_.start()); }

    std::string presigned(const CapturingHttpServer& server, const std::string& object) const {
        return server.address("/storage/tx-shots-1/" + object +
                              "?Expires=1790004000&Signature=5ecret" + object);
    }

    // The client's eleven arguments, the thumbnail put to `thumbnailServer`.
    std::vector<std::string> arguments(const CapturingHttpServer& thumbnailServer,
                                       const std::string& logSwitch = "1") const {
        return {"1790000400",
                presigned(storage_, "screen.jpg"),
                screenshot_,
                presigned(thumbnailServer, "thumb.jpg"),
                thumbnail_,
                presigned(storage_, "video.jpg"),
                folder_ / "video_1790000400.jpg",  // no webcam image in this slot
                logPath_,
                folder_.path(),
                "5",
                logSwitch};
    }

    test::ProgramRun run(const std::vector<std::string>& arguments,
                         const std::optional<std::string>& input = std::nullopt) {
        return test::RunCapturingOutput(kUrlput, arguments, scratch_, DirectEnvironment(), input);
    }

    std::string log() const { return test::ReadWholeFile(logPath_); }
    std::string statusFile() const { return folder_ / "success_1790000400.log"; }

    test::TempFolder folder_;
    test::TempFolder scratch_;
    const std::string screenshot_ = folder_.write("screen_1790000400.jpg", "\xFF\xD8 screen");
    const std::string thumbnail_ = folder_.write("screen_1790000400_thumb.jpg", "\xFF\xD8 thumb");
    const std::string logPath_ = scratch_ / "screenrecord_trace.2026-12.log";
    CapturingHttpServer storage_;
};

TEST_F(UrlputTest, AnUnusableCommandLineEndsWithMinusNineAndLeavesNothing) {
    const std::vector<std::string> all = arguments(storage_);
    std::vector<std::vector<std::string>> commandLines;
    for (const size_t count : {0u, 1u, 10u, 12u}) {
        std::vector<std::string> given(all.begin(), all.begin() + std::min(count, all.size()));
        while (given.size() < count) {
            given.push_back("1");
        }
        commandLines.push_back(given);
    }
    // The log time names the status file: only a decimal number does.
    for (const char* logTime : {"", "../1790000400", "17900004x0"}) {
        std::vector<std::string> given = all;
        given[0] = logTime;
        commandLines.push_back(given);
    }
    for (const std::vector<std::string>& given : commandLines) {
        SCOPED_TRACE(testing::PrintToString(given));
        const test::ProgramRun result = run(given);
        EXPECT_EQ(result.exitCode, kUnusableArgumentsExit);
        EXPECT_EQ(result.out + result.err, "");
    }
    EXPECT_TRUE(storage_.requests().empty());
    EXPECT_FALSE(test::FileExists(logPath_));
    EXPECT_FALSE(test::FileExists(statusFile()));
}

TEST_F(UrlputTest, PutsTheImagesAndLeavesTheStatusFileAndItsLines) {
    const test::ProgramRun result = run(arguments(storage_));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out + result.err, "");

    const std::vector<std::string> requests = storage_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")),
              "PUT /storage/tx-shots-1/screen.jpg?Expires=1790004000&Signature=5ecretscreen.jpg "
              "HTTP/1.1");
    EXPECT_EQ(requests[0].substr(requests[0].find("\r\n\r\n") + 4), "\xFF\xD8 screen");
    EXPECT_EQ(requests[1].substr(requests[1].find("\r\n\r\n") + 4), "\xFF\xD8 thumb");

    EXPECT_EQ(test::ReadWholeFile(statusFile()), "SUCCESS");
    EXPECT_EQ(log(),
              "[UploadDirectPut] Starting PutFileToS3 process\r\n"
              "[UploadDirectPut] Execute PutFileToS3::DoUpload() (rev 1.6.20260520_s3)\r\n"
              "[UploadDirectPut] url1: " +
                  storage_.address("/storage/tx-shots-1/screen.jpg") +
                  "?Expires=1790004000&Signature=***\r\n"
                  "[UploadDirectPut] Upload result for " +
                  screenshot_ +
                  " HTTP status=200\r\n"
                  "[UploadDirectPut] Upload result for " +
                  thumbnail_ +
                  " HTTP status=200\r\n"
                  "[UploadDirectPut] Local file not found: " +
                  folder_ / "video_1790000400.jpg" +
                  "\r\n"
                  "[UploadDirectPut] Finish executing PutFileToS3::DoUpload() (rev "
                  "1.6.20260520_s3)\r\n"
                  "[UploadDirectPut] Success. Creating status file " +
                  statusFile() +
                  "\r\n"
                  "[UploadDirectPut] Ending PutFileToS3 process\r\n");
}

// The client passes the addresses, whose signatures are secrets, on standard input: "-" in their
// places takes the next line. Input that ends before an address makes the command line unusable.
TEST_F(UrlputTest, AddressesGivenAsDashAreReadFromStandardInput) {
    std::vector<std::string> given = arguments(storage_);
    std::string input;
    for (const size_t at : {1u, 3u, 5u}) {
        input += given[at] + (at == 3u ? "\r\n" : "\n");
        given[at] = "-";
    }
    const test::ProgramRun shortInput = run(given, input.substr(0, input.rfind("http")));
    EXPECT_EQ(shortInput.exitCode, kUnusableArgumentsExit);
    EXPECT_TRUE(storage_.requests().empty());
    EXPECT_FALSE(test::FileExists(logPath_));

    const test::ProgramRun result = run(given, input);
    EXPECT_EQ(result.exitCode, 0);
    const std::vector<std::string> requests = storage_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].substr(0, requests[0].find("\r\n")),
              "PUT /storage/tx-shots-1/screen.jpg?Expires=1790004000&Signature=5ecretscreen.jpg "
              "HTTP/1.1");
    EXPECT_EQ(requests[1].substr(0, requests[1].find("\r\n")),
              "PUT /storage/tx-shots-1/thumb.jpg?Expires=1790004000&Signature=5ecretthumb.jpg "
              "HTTP/1.1");
    EXPECT_EQ(test::ReadWholeFile(statusFile()), "SUCCESS");
}

TEST_F(UrlputTest, AFailedUploadLeavesNoStatusFile) {
    CaptureAnswer refusal;
    refusal.status = 403;
    refusal.reason = "Forbidden";
    CapturingHttpServer refusing(refusal);
    ASSERT_TRUE(refusing.start());
    for (const char* logSwitch : {"1", "0"}) {
        SCOPED_TRACE(logSwitch);
        const test::ProgramRun result = run(arguments(refusing, logSwitch));
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_FALSE(test::FileExists(statusFile()));
    }
    EXPECT_EQ(refusing.requests().size(), 2u);
    const std::string lines = log();
    EXPECT_NE(lines.find("[UploadDirectPut] Upload result for " + thumbnail_ + " HTTP status=403"),
              std::string::npos);
    EXPECT_NE(lines.find("[UploadDirectPut] Failed. Not creating status file " + statusFile() +
                         "\r\n[UploadDirectPut] Ending PutFileToS3 process\r\n"),
              std::string::npos);
    // Log switch 0 wrote nothing: the lines are those of the first run alone.
    EXPECT_EQ(lines.find("Starting PutFileToS3 process"),
              lines.rfind("Starting PutFileToS3 process"));
}

}  // namespace
}  // namespace tx

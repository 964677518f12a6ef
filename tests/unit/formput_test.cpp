// The form upload helper as the client starts it: a process with fourteen arguments, checked by
// the request a capturing server receives, the status file and the log lines it leaves.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/capturing_http_server.h"
#include "tests/support/files.h"
#include "tests/support/loopback_http_server.h"
#include "tests/support/loopback_port.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using test::CaptureAnswer;

const std::string kFormput = TX_APP_FOLDER "formput";
constexpr int kWrongArgumentsExit = 247;  // -9 as the system reports it

// The screenshot holds the form's own delimiter: only a reader of the raw bytes sees it whole.
const std::string kScreenshot("\xFF\xD8\xFF\xE0\0\r\n------PutFileToTXBoundary123456\r\n\xFF\xD9",
                              42);
const std::string kWebcam("\xFF\xD8 webcam \xFF\xD9");

const std::string kStartLines =
    "[UploadDirectPut] Starting PutFileToTX process\r\n"
    "[UploadDirectPut] Execute PutFileToTX::DoUpload() (rev 1.0.20260520_tx)\r\n"
    "[UploadDirectPut] Building multi-part form payload...\r\n";
const std::string kSendLine = "[UploadDirectPut] Start sending multi-part request\r\n";
const std::string kAnsweredLines =
    "[UploadDirectPut] Server response headers processed.\r\n"
    "[UploadDirectPut] Finish executing PutFileToTX::DoUpload() (rev 1.0.20260520_tx)\r\n";
const std::string kEndLine = "[UploadDirectPut] Ending PutFileToTX process\r\n";

// Environment without proxies, so that loopback requests go straight to the test's servers.
std::vector<std::string> DirectEnvironment(const std::vector<std::string>& extra = {}) {
    std::vector<std::string> environment = test::EnvironmentWithout("http_proxy");
    for (const char* name :
         {"https_proxy", "HTTPS_PROXY", "HTTP_PROXY", "all_proxy", "ALL_PROXY", "SSL_CERT_FILE"}) {
        std::erase_if(environment, [name](const std::string& entry) {
            return entry.rfind(std::string(name) + "=", 0) == 0;
        });
    }
    environment.insert(environment.end(), extra.begin(), extra.end());
    return environment;
}

class FormputTest : public testing::Test {
  protected:
    // The client's fourteen arguments, posting to `address` with `timeout` and `logSwitch`.
    std::vector<std::string> arguments(const std::string& address, const std::string& timeout = "5",
                                       const std::string& logSwitch = "1") const {
        return {"12_1765700400", address,      screenshot_, webcam_,      "12",     "34",
                "1765700400",    "1765700455", "9f3c2a",    "0x1a2b3c4d", logPath_, folder_.path(),
                timeout,         logSwitch};
    }

    test::ProgramRun run(const std::vector<std::string>& arguments,
                         const std::vector<std::string>& extraEnvironment = {}) {
        return test::RunCapturingOutput(kFormput, arguments, scratch_,
                                        DirectEnvironment(extraEnvironment));
    }

    std::string log() const { return test::ReadWholeFile(logPath_); }
    std::string statusFile() const { return folder_ / "success_1765700400.log"; }

    test::TempFolder folder_;
    test::TempFolder scratch_;
    const std::string screenshot_ = folder_.write("screen_1765700400.jpg", kScreenshot);
    const std::string webcam_ = folder_.write("video_1765700400.jpg", kWebcam);
    const std::string logPath_ = scratch_ / "screenrecord_trace.2026-12.log";
};

TEST_F(FormputTest, AnythingButFourteenArgumentsEndsWithMinusNineAndLeavesNothing) {
    test::CapturingHttpServer server;
    ASSERT_TRUE(server.start());
    const std::vector<std::string> all = arguments(server.address("/upload"));
    for (const size_t count : {0u, 1u, 13u, 15u, 20u}) {
        SCOPED_TRACE(count);
        std::vector<std::string> given(all.begin(), all.begin() + std::min(count, all.size()));
        while (given.size() < count) {
            given.push_back("1");
        }
        const test::ProgramRun result = run(given);
        EXPECT_EQ(result.exitCode, kWrongArgumentsExit);
        EXPECT_EQ(result.out + result.err, "");
    }
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(test::FileExists(logPath_));
    EXPECT_FALSE(test::FileExists(statusFile()));
}

TEST_F(FormputTest, PostsTheFormByteForByteAndLeavesTheStatusFileAndItsLines) {
    test::CapturingHttpServer server;
    ASSERT_TRUE(server.start());
    const test::ProgramRun result = run(arguments(server.address("/upload.php?to=tx&n=1")));
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out + result.err, "");

    const std::vector<std::string> requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const test::SplitRequest request = test::SplitRawRequest(requests[0]);
    const std::string body =
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"action\"\r\n\r\nuploadscreen\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"crc32\"\r\n\r\n0x1a2b3c4d\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"logtime\"\r\n\r\n1765700400\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"mytime\"\r\n\r\n1765700455\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"projectid\"\r\n\r\n34\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"screenrecordid\"\r\n\r\n12_1765700400\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"serversig\"\r\n\r\n9f3c2a\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"userid\"\r\n\r\n12\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"userfile1\"; filename=\"screen_1765700400.jpg\""
        "\r\nContent-Type: application/octet-stream\r\n\r\n" +
        kScreenshot +
        "\r\n"
        "------PutFileToTXBoundary123456\r\n"
        "Content-Disposition: form-data; name=\"userfile2\"; filename=\"video_1765700400.jpg\""
        "\r\nContent-Type: application/octet-stream\r\n\r\n" +
        kWebcam +
        "\r\n"
        "------PutFileToTXBoundary123456--\r\n";
    EXPECT_EQ(request.requestLine, "POST /upload.php?to=tx&n=1 HTTP/1.1\r");
    const std::set<std::string> headers = {
        "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r",
        "User-Agent: PutFileToTX\r",
        "Content-Type: multipart/form-data; boundary=----PutFileToTXBoundary123456\r",
        "Connection: close\r",
        "Content-Length: " + std::to_string(body.size()) + "\r",
    };
    EXPECT_EQ(request.headers, headers);
    EXPECT_EQ(request.body, body);

    EXPECT_EQ(test::ReadWholeFile(statusFile()), "SUCCESS");
    EXPECT_EQ(log(), kStartLines + kSendLine + kAnsweredLines +
                         "[UploadDirectPut] Success. Creating status file " + statusFile() +
                         "\r\n" + kEndLine);
}

TEST_F(FormputTest, MissingImageFilesAreLeftOutOfTheForm) {
    test::CapturingHttpServer server;
    ASSERT_TRUE(server.start());
    const std::string empty = folder_.write("screen_empty.jpg", "");
    struct Case {
        const char* what;
        std::string screenshot, webcam;
        std::vector<std::string> fileParts;
    };
    const std::vector<Case> cases = {
        {"no webcam image", screenshot_, folder_ / "video_missing.jpg", {"userfile1"}},
        {"no images", folder_ / "screen_missing.jpg", "", {}},
        {"an empty screenshot", empty, webcam_, {"userfile1", "userfile2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> given = arguments(server.address("/upload"));
        given[2] = c.screenshot;
        given[3] = c.webcam;
        ASSERT_EQ(run(given).exitCode, 0);
        const std::string body = test::SplitRawRequest(server.requests().back()).body;
        std::vector<std::string> sent;
        for (const char* part : {"userfile1", "userfile2", "userfile3"}) {
            if (body.find(std::string("name=\"") + part + "\"") != std::string::npos) {
                sent.push_back(part);
            }
        }
        EXPECT_EQ(sent, c.fileParts);
        EXPECT_NE(body.find("name=\"userid\"\r\n\r\n12\r\n"), std::string::npos);
        EXPECT_EQ(test::ReadWholeFile(statusFile()), "SUCCESS");
    }
    EXPECT_NE(test::SplitRawRequest(server.requests().back())
                  .body.find("filename=\"screen_empty.jpg\"\r\nContent-Type: "
                             "application/octet-stream\r\n\r\n\r\n------PutFileToTXBoundary123456"),
              std::string::npos);
}

TEST_F(FormputTest, FailedUploadsLeaveNoStatusFileAndLogTheFailedStep) {
    const std::string failedLine =
        "[UploadDirectPut] Failed. Not creating status file " + statusFile() + "\r\n";
    struct Case {
        const char* what;
        CaptureAnswer answer;
        // Use this address instead of the server's.
        std::string address;
        std::string timeout;
        std::string lines;  // between the start lines and the failed line
    };
    const std::string unreachable = "http://127.0.0.1:" + std::to_string(test::FreeLoopbackPort());
    auto status = [](int code, const char* reason) {
        CaptureAnswer answer;
        answer.status = code;
        answer.reason = reason;
        answer.body = "statuscode=0";
        return answer;
    };
    CaptureAnswer stall;
    stall.kind = CaptureAnswer::Kind::Stall;
    CaptureAnswer drop;
    drop.kind = CaptureAnswer::Kind::Drop;
    const std::vector<Case> cases = {
        {"refused by the service", status(403, "Forbidden"), "", "5", kSendLine + kAnsweredLines},
        {"service error", status(500, "Internal Server Error"), "", "5",
         kSendLine + kAnsweredLines},
        {"no such address", status(404, "Not Found"), "", "5", kSendLine + kAnsweredLines},
        {"unreachable",
         {},
         unreachable + "/upload",
         "5",
         kSendLine +
             "[UploadDirectPut] HttpSendRequestA failed. Error: A connection with the server could "
             "not be established\r\n"},
        {"no answer within the time-out", stall, "", "1",
         kSendLine +
             "[UploadDirectPut] HttpSendRequestA failed. Error: The operation timed out\r\n"},
        {"connection dropped", drop, "", "5",
         kSendLine +
             "[UploadDirectPut] HttpSendRequestA failed. Error: The connection with the server was "
             "terminated abnormally\r\n"},
        {"TLS to a plain server",
         {},
         "https-to-plain",
         "5",
         kSendLine +
             "[UploadDirectPut] HttpSendRequestA failed. Error: An error occurred in the secure "
             "channel support\r\n"},
        {"foreign scheme",
         {},
         "ftp://127.0.0.1/upload",
         "5",
         "[UploadDirectPut] InternetCrackUrlA failed. Error: The URL does not use a recognized "
         "protocol\r\n"},
        {"no host",
         {},
         "http://:8080/upload",
         "5",
         "[UploadDirectPut] InternetCrackUrlA failed. Error: The URL is invalid\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::CapturingHttpServer server(c.answer);
        ASSERT_TRUE(server.start());
        std::string address = c.address.empty() ? server.address("/upload") : c.address;
        if (address == "https-to-plain") {
            address = "https://127.0.0.1:" + std::to_string(server.port()) + "/upload";
        }
        std::remove(logPath_.c_str());
        const test::ProgramRun result = run(arguments(address, c.timeout));
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_FALSE(test::FileExists(statusFile()));
        EXPECT_EQ(log(), kStartLines + c.lines + failedLine + kEndLine);
    }
}

// Uploads never follow redirects: the answer of the first address decides, and a 3xx fails.
TEST_F(FormputTest, ARedirectIsAFailedUploadAndIsNotFollowed) {
    test::CapturingHttpServer target;
    ASSERT_TRUE(target.start());
    for (const int code : {301, 302, 303, 307, 308}) {
        SCOPED_TRACE(code);
        CaptureAnswer answer;
        answer.status = code;
        answer.reason = "Moved";
        answer.headers = "Location: " + target.address("/upload") + "\r\n";
        test::CapturingHttpServer server(answer);
        ASSERT_TRUE(server.start());
        EXPECT_EQ(run(arguments(server.address("/upload"))).exitCode, 0);
        EXPECT_EQ(server.requests().size(), 1u);
        EXPECT_FALSE(test::FileExists(statusFile()));
    }
    EXPECT_TRUE(target.requests().empty());
    EXPECT_NE(log().find("[UploadDirectPut] Failed. Not creating status file"), std::string::npos);
}

TEST_F(FormputTest, OnlyLogSwitchOneWritesTheLog) {
    test::CapturingHttpServer server;
    ASSERT_TRUE(server.start());
    for (const char* logSwitch : {"0", "2", "-1", "yes", "", "true"}) {
        SCOPED_TRACE(logSwitch);
        ASSERT_EQ(run(arguments(server.address("/upload"), "5", logSwitch)).exitCode, 0);
        EXPECT_EQ(test::ReadWholeFile(statusFile()), "SUCCESS");
        EXPECT_FALSE(test::FileExists(logPath_));
    }
    // The switch is read as a decimal number.
    ASSERT_EQ(run(arguments(server.address("/upload"), "5", "01")).exitCode, 0);
    EXPECT_NE(log().find("Starting PutFileToTX process"), std::string::npos);
}

TEST_F(FormputTest, AStatusFolderWithItsFinalSlashGetsNoSecondOne) {
    test::CapturingHttpServer server;
    ASSERT_TRUE(server.start());
    std::vector<std::string> given = arguments(server.address("/upload"));
    given[11] = folder_.path() + "/";
    ASSERT_EQ(run(given).exitCode, 0);
    EXPECT_EQ(test::ReadWholeFile(statusFile()), "SUCCESS");
    EXPECT_NE(log().find("Creating status file " + statusFile() + "\r\n"), std::string::npos);
}

// Certificates are checked against the system's authorities, or those of SSL_CERT_FILE.
TEST_F(FormputTest, HttpsUploadsCheckTheServersCertificate) {
    test::TempFolder keys;
    test::SelfSignedCertificate certificate;
    ASSERT_TRUE(test::MakeSelfSignedCertificate(keys, certificate));
    test::LoopbackHttpServer server(certificate.certificate, certificate.key);
    int received = 0;
    server.routes().Post("/upload",
                         [&](const httplib::Request& request, httplib::Response& response) {
                             ++received;
                             EXPECT_EQ(request.get_file_value("userfile2").content, kWebcam);
                             response.set_content("statuscode=1", "text/plain");
                         });
    ASSERT_TRUE(server.start());

    ASSERT_EQ(run(arguments(server.address("/upload"))).exitCode, 0);
    EXPECT_FALSE(test::FileExists(statusFile()));
    EXPECT_NE(log().find("[UploadDirectPut] HttpSendRequestA failed. Error: The certificate "
                         "authority is invalid or incorrect\r\n"),
              std::string::npos)
        << log();

    ASSERT_EQ(
        run(arguments(server.address("/upload")), {"SSL_CERT_FILE=" + certificate.certificate})
            .exitCode,
        0);
    EXPECT_EQ(test::ReadWholeFile(statusFile()), "SUCCESS");
    EXPECT_EQ(received, 1);
}

}  // namespace
}  // namespace tx

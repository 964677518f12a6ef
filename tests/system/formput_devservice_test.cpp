// The form upload helper against the development service over HTTPS, as the client starts it:
// the service stores what it sent and has seen the request the helper meant to send.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "devservice/digests.h"
#include "devservice/logged_time_store.h"
#include "devservice/object_store.h"
#include "devservice/upload_request_log.h"
#include "tests/support/files.h"
#include "tests/support/loopback_port.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/system/support/devservice_process.h"

namespace tx {
namespace {

const std::string kFormput = TX_APP_FOLDER "formput";

constexpr const char* kSeed = R"([user]
id = 12
name = alice@example.com
password = pw
projects = 34

[project]
id = 34
name = Web Site
)";

// An auxiliary screenshot's upload: the file id "<user id>_<time>" and the client's placeholders
// for the signature and checksum it has none of.
constexpr const char* kFileId = "12_1765700400";

const std::string kScreenshot("\xFF\xD8\xFF\xE0\0 screenshot \r\n bytes \xFF\xD9", 27);
const std::string kWebcam("\xFF\xD8 webcam \xFF\xD9");

class FormputDevServiceTest : public testing::Test {
  protected:
    void SetUp() override {
        httpPort_ = test::FreeLoopbackPort();
        httpsPort_ = test::FreeLoopbackPort();
        const std::vector<std::string> arguments{
            "--http", std::to_string(httpPort_),         "--https", std::to_string(httpsPort_),
            "--seed", service_.write("seed.ini", kSeed), "--db",    database_};
        process_ = std::make_unique<test::DevServiceProcess>(
            std::string(TX_APP_FOLDER) + "txdevservice", arguments, service_ / "output.txt");
        ASSERT_TRUE(process_->waitUntilReady(httpPort_))
            << test::ReadWholeFile(service_ / "output.txt");
    }

    // Runs formput as the client does, trusting the service's certificate.
    int upload(const std::string& serverSignature) {
        const std::vector<std::string> arguments = {
            kFileId,
            "https://127.0.0.1:" + std::to_string(httpsPort_) + "/upload",
            screenshot_,
            webcam_,
            "12",
            "34",
            "1765700400",
            "1765700455",
            serverSignature,
            "filecrc32_TODO",
            images_ / "screenrecord_trace.2026-12.log",
            images_.path(),
            "30",
            "1"};
        std::vector<std::string> environment = test::EnvironmentWithout("SSL_CERT_FILE");
        environment.push_back("SSL_CERT_FILE=" + database_ + ".cert.pem");
        return test::RunCapturingOutput(kFormput, arguments, images_, environment).exitCode;
    }

    std::vector<dev::ReceivedUpload> receivedUploads() const {
        auto log = dev::UploadRequestLog::Open(database_);
        EXPECT_TRUE(log) << (log ? "" : log.message());
        return log ? (*log)->all() : std::vector<dev::ReceivedUpload>{};
    }

    std::string statusFile() const { return images_ / "success_1765700400.log"; }

    test::TempFolder service_;
    test::TempFolder images_;
    const std::string database_ = service_ / "service.db";
    const std::string screenshot_ = images_.write("screen_1765700400.jpg", kScreenshot);
    const std::string webcam_ = images_.write("video_1765700400.jpg", kWebcam);
    int httpPort_ = 0;
    int httpsPort_ = 0;
    std::unique_ptr<test::DevServiceProcess> process_;
};

TEST_F(FormputDevServiceTest, TheServiceStoresTheImagesAndTheHelperLeavesItsStatusFile) {
    ASSERT_EQ(upload("serversig_TODO"), 0);
    EXPECT_EQ(test::ReadWholeFile(statusFile()), "SUCCESS");

    auto objects = dev::ObjectStore::Open(database_);
    ASSERT_TRUE(objects);
    const auto screen = (*objects)->get("form", std::string("auxiliary_") + kFileId + ".jpg");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->bytes, kScreenshot);
    EXPECT_EQ(screen->contentType, "application/octet-stream");
    const auto webcam = (*objects)->get("form", std::string("auxiliary_video_") + kFileId + ".jpg");
    ASSERT_TRUE(webcam);
    EXPECT_EQ(webcam->bytes, kWebcam);
    auto loggedTime = dev::LoggedTimeStore::Open(database_);
    ASSERT_TRUE(loggedTime);
    const std::vector<dev::AuxiliaryImage> images = (*loggedTime)->auxiliaryImagesOf("12");
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].fileId, kFileId);
    EXPECT_EQ(images[0].projectId, "34");
    EXPECT_TRUE(images[0].hasVideo);

    const std::vector<dev::ReceivedUpload> received = receivedUploads();
    ASSERT_EQ(received.size(), 1u);
    const dev::ReceivedUpload& request = received[0];
    EXPECT_EQ(request.httpStatus, 200);
    EXPECT_EQ(request.headers,
              "Connection: close\n"
              "Content-Length: " +
                  std::to_string(request.bodySize) +
                  "\n"
                  "Content-Type: multipart/form-data; boundary=----PutFileToTXBoundary123456\n"
                  "Host: 127.0.0.1:" +
                  std::to_string(httpsPort_) +
                  "\n"
                  "User-Agent: PutFileToTX\n");
    // Eight fields and two files, each part framed as the helper frames it.
    const std::vector<std::pair<std::string, std::string>> texts = {{"action", "uploadscreen"},
                                                                    {"crc32", "filecrc32_TODO"},
                                                                    {"logtime", "1765700400"},
                                                                    {"mytime", "1765700455"},
                                                                    {"projectid", "34"},
                                                                    {"screenrecordid", kFileId},
                                                                    {"serversig", "serversig_TODO"},
                                                                    {"userid", "12"}};
    // The framing around each part: boundary line, disposition, empty line, line end.
    constexpr size_t kBoundaryLine = 33, kDisposition = 38, kTextNameEnd = 5, kLineEnd = 2;
    constexpr size_t kFileName = 13, kFileNameEnd = 3, kFileType = 42, kClosingLine = 35;
    size_t expectedSize = kClosingLine;
    for (const auto& [name, value] : texts) {
        expectedSize +=
            kBoundaryLine + kDisposition + name.size() + kTextNameEnd + value.size() + kLineEnd;
    }
    for (const auto& [file, bytes] :
         {std::pair{"screen_1765700400.jpg", kScreenshot}, {"video_1765700400.jpg", kWebcam}}) {
        expectedSize += kBoundaryLine + kDisposition + 9 + kFileName + std::string(file).size() +
                        kFileNameEnd + kFileType + bytes.size() + kLineEnd;
    }
    EXPECT_EQ(request.bodySize, static_cast<std::int64_t>(expectedSize));
    ASSERT_EQ(request.parts.size(), 10u);
    for (const dev::ReceivedPart& part : request.parts) {
        SCOPED_TRACE(part.name);
        if (part.name == "userfile1" || part.name == "userfile2") {
            const std::string& bytes = part.name == "userfile1" ? kScreenshot : kWebcam;
            EXPECT_EQ(part.fileName,
                      part.name == "userfile1" ? "screen_1765700400.jpg" : "video_1765700400.jpg");
            EXPECT_EQ(part.contentType, "application/octet-stream");
            EXPECT_EQ(part.size, static_cast<std::int64_t>(bytes.size()));
            EXPECT_EQ(part.sha256, dev::Sha256Hex(bytes));
            continue;
        }
        const auto text = std::find_if(texts.begin(), texts.end(),
                                       [&](const auto& field) { return field.first == part.name; });
        ASSERT_NE(text, texts.end());
        EXPECT_EQ(part.fileName, "");
        EXPECT_EQ(part.sha256, dev::Sha256Hex(text->second));
    }
}

TEST_F(FormputDevServiceTest, ARefusedUploadLeavesNoStatusFile) {
    // No record has this file id, and without the placeholder it is no auxiliary screenshot.
    ASSERT_EQ(upload("0123456789abcdef0123456789abcdef01234567"), 0);
    EXPECT_FALSE(test::FileExists(statusFile()));
    const std::vector<dev::ReceivedUpload> received = receivedUploads();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].httpStatus, 404);
    EXPECT_NE(test::ReadWholeFile(images_ / "screenrecord_trace.2026-12.log")
                  .find("[UploadDirectPut] Failed. Not creating status file " + statusFile()),
              std::string::npos);
}

}  // namespace
}  // namespace tx

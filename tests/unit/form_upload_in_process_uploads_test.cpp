// The client's own uploads against a storage and a service that take the request and never
// answer: the whole upload ends as failed when its time is up, as a helper would be stopped, or
// when the sender is asked to stop; after a stop no upload starts.

#include "queue/form_upload_in_process_uploads.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <future>
#include <string>

#include "queue/helper_command_lines.h"
#include "tests/support/capturing_http_server.h"
#include "tests/support/environment.h"
#include "tests/support/eventually.h"
#include "tests/support/fake_clock.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using test::CaptureAnswer;
using test::CapturingHttpServer;

constexpr const char* kCancelled = "failed. Error Code: 12017 (The operation was canceled)";
constexpr const char* kFormCancelled = "failed. Error: The operation was canceled";

CaptureAnswer Stall() {
    CaptureAnswer answer;
    answer.kind = CaptureAnswer::Kind::Stall;
    return answer;
}

class FormUploadInProcessUploadsTest : public testing::Test {
  protected:
    void SetUp() override {
        std::signal(SIGPIPE, SIG_IGN);
        test::ClearProxyEnvironment();
        ASSERT_TRUE(holding_.start());
    }

    // The pre-signed puts or the form, as the sender starts them on its thread, with the
    // network time-out of the helpers: the waits here end long before it.
    std::future<bool> startUpload(bool form) {
        return std::async(std::launch::async, [this, form] {
            if (form) {
                return uploads_.postForm(holding_.address("/upload"), {{"action", "uploadscreen"}},
                                         screenshot_, "", "", logPath_, kUploadTimeoutSeconds,
                                         true);
            }
            const std::string address = holding_.address("/storage/screen?Signature=5ecret");
            return uploads_.putFilesToStorage("12_1790000400", address, screenshot_, address,
                                              screenshot_, address, screenshot_, logPath_,
                                              kUploadTimeoutSeconds, true);
        });
    }

    // Until the server holds its `count`th request.
    bool requestsArrived(size_t count) {
        return test::Eventually([this, count] { return holding_.requests().size() == count; });
    }

    test::TempFolder folder_;
    const std::string screenshot_ = folder_.write("screen_1790000400.jpg", "\xFF\xD8 screen");
    const std::string logPath_ = folder_ / "screenrecord_trace.2026-12.log";
    test::FakeClock clock_{1790000000, 5000};
    FormUploadInProcessUploads uploads_{{}, SystemFileIo(), &clock_};
    CapturingHttpServer holding_{Stall()};
};

TEST_F(FormUploadInProcessUploadsTest, AnUploadEndsWhenItsTimeIsUp) {
    size_t requests = 0;
    for (const bool form : {false, true}) {
        SCOPED_TRACE(form ? "form" : "pre-signed puts");
        std::future<bool> uploaded = startUpload(form);
        // Only the first put of the puts is tried.
        ASSERT_TRUE(requestsArrived(++requests));
        clock_.boot += kUploadHelperRunSeconds;
        EXPECT_FALSE(uploaded.get());
        EXPECT_NE(test::ReadWholeFile(logPath_).find(form ? kFormCancelled : kCancelled),
                  std::string::npos);
    }
    EXPECT_EQ(holding_.requests().size(), requests);
}

TEST_F(FormUploadInProcessUploadsTest, AStopEndsTheUploadAndEveryLaterOne) {
    std::future<bool> uploaded = startUpload(false);
    ASSERT_TRUE(requestsArrived(1));
    uploads_.stop();
    EXPECT_FALSE(uploaded.get());
    EXPECT_FALSE(startUpload(false).get());
    EXPECT_FALSE(startUpload(true).get());
    EXPECT_EQ(holding_.requests().size(), 1u);
}

}  // namespace
}  // namespace tx

// The headless client as a program against the development service over HTTPS, with the
// service's certificate trusted through the client's certificate authority setting: log in, log
// a slot with its screenshot and activity, suspend and resume by command, log out on SIGTERM.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devservice/logged_time_store.h"
#include "tests/support/eventually.h"
#include "tests/support/files.h"
#include "tests/support/run_program.h"
#include "tests/support/secret_scan.h"
#include "tests/support/temp_folder.h"
#include "tests/system/support/client_devservice_fixture.h"
#include "tests/system/support/headless_client_process.h"

namespace tx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using test::kPassword;

// The fixture's company, every slot captured from the first one, and an interval ending every
// 15 seconds.
const std::string kOptions = R"([options]
debug = 1
firstslotprobability = 100
activityhistoryinterval = 15
)";

// Once the capture moment of a slot has come, every 15-second interval end draws a new delay of up
// to a minute: a slot is usually captured within a minute or two, now and then only near its end.
constexpr auto kCaptureWait = 600s;

class HeadlessClientTest : public testing::Test {
  protected:
    // Login reply options of the test on top of the fixture's.
    virtual std::string moreOptions() const { return ""; }

    void SetUp() override {
        process_.emplace(folder_, kOptions + moreOptions() + "\n" + test::kSeed);
        ASSERT_TRUE(startService());
    }

    // Starts the service (again): its records stay, its sessions are new.
    bool startService() {
        std::string why;
        const bool ready = process_->startService(offset_, {}, why);
        EXPECT_TRUE(ready) << why;
        return ready;
    }

    // The client, with `password` typed as its first line.
    std::unique_ptr<test::RunningProgram> startClient(const std::string& password = kPassword) {
        return process_->startClient(folder_ / "output.txt", SIGTERM, password);
    }
    void type(const std::string& line) { EXPECT_TRUE(process_->type(line)) << line; }

    std::vector<std::string> queuedRequests() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(process_->dataFolder() + "/req_cache")) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    std::string output() const { return test::ReadWholeFile(folder_ / "output.txt"); }
    bool printed(const std::string& text) const { return output().find(text) != std::string::npos; }

    std::vector<dev::StoredScreenRecord> storedRecords() {
        auto store = dev::LoggedTimeStore::Open(process_->database());
        return store ? store.value()->recordsOf("12") : std::vector<dev::StoredScreenRecord>{};
    }

    // The service's logged-time page shows a slot's screenshot once its images are stored.
    bool pageShowsAScreenshot() {
        httplib::Client client("127.0.0.1", process_->httpPort());
        const auto page = client.Get("/devservice/logged-time?userid=12");
        return page && page->status == 200 && page->body.find("<img") != std::string::npos;
    }

    // The last lines of the client's traces, to show where a session stopped.
    std::string traceTail() const {
        const std::vector<std::string> lines = logLines();
        std::string tail;
        for (size_t at = lines.size() > 40 ? lines.size() - 40 : 0; at < lines.size(); ++at) {
            tail += lines[at] + "\n";
        }
        return tail;
    }

    // Every line the client wrote into its logs.
    std::vector<std::string> logLines() const {
        std::vector<std::string> lines;
        for (const auto& entry : fs::recursive_directory_iterator(folder_ / "data")) {
            if (entry.is_regular_file() && entry.path().extension() == ".log") {
                std::ifstream file(entry.path());
                for (std::string line; std::getline(file, line);) {
                    lines.push_back(line);
                }
            }
        }
        return lines;
    }

    test::TempFolder folder_;
    std::optional<test::HeadlessClientProcess> process_;
    // The service's clock stands 40 seconds into a slot: the first interval end, 15 seconds
    // after the login, comes within the slot's first minute and schedules its capture at the
    // start of the second minute, some 20 seconds later. It stays so across restarts.
    const int64_t offset_ = ((40 - std::time(nullptr) % 600) + 600) % 600;
};

TEST_F(HeadlessClientTest, LogsASlotWithItsScreenshotAndLogsOutOnSigterm) {
    std::unique_ptr<test::RunningProgram> client = startClient();
    ASSERT_TRUE(client->started());

    ASSERT_TRUE(test::Eventually([&] { return printed("session: logging time to"); }, 60s))
        << output();
    ASSERT_TRUE(test::Eventually([&] { return pageShowsAScreenshot(); }, kCaptureWait))
        << output() << traceTail();
    ASSERT_FALSE(storedRecords().empty());
    const dev::StoredScreenRecord record = storedRecords().front();
    EXPECT_EQ(record.projectId, "34");
    EXPECT_EQ(record.activityId, "5");
    EXPECT_TRUE(record.cacheOk);
    EXPECT_TRUE(record.activityDigestOk);
    auto store = dev::LoggedTimeStore::Open(process_->database());
    ASSERT_TRUE(store);
    const std::vector<dev::ActivityItem> items = store.value()->activitiesOf(record.id);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().interval, "15");

    type("suspend");
    EXPECT_TRUE(test::Eventually([&] { return printed("state: suspended"); }, 30s)) << output();
    type("resume");
    EXPECT_TRUE(test::Eventually([&] { return printed("state: logging"); }, 30s)) << output();
    type("status");
    EXPECT_TRUE(
        test::Eventually([&] { return printed("status: logging project \"Web Site\""); }, 30s))
        << output();

    kill(client->pid(), SIGTERM);
    EXPECT_EQ(client->wait(), 0) << output();
    EXPECT_TRUE(printed("logout: done")) << output();
    test::ExpectNoSecretIn(logLines(), {kPassword});
    EXPECT_EQ(output().find(kPassword), std::string::npos);
}

// A restarted service knows no session: the client logs in again by itself and the slot it
// logged while the service was away arrives once.
TEST_F(HeadlessClientTest, AfterAServiceRestartTheQueuedSlotArrivesOnce) {
    std::unique_ptr<test::RunningProgram> client = startClient();
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(test::Eventually([&] { return printed("session: logging time to"); }, 60s))
        << output();
    process_->stopService();
    ASSERT_TRUE(test::Eventually([&] { return !queuedRequests().empty(); }, kCaptureWait))
        << output() << traceTail();
    // The sender tried the record against the closed port.
    ASSERT_TRUE(test::Eventually(
        [&] {
            const std::vector<std::string> lines = logLines();
            return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
                return line.find("DoAddScreenRequest") != std::string::npos &&
                       line.find("Invalid Status") != std::string::npos;
            });
        },
        120s))
        << traceTail();
    ASSERT_TRUE(startService());
    ASSERT_TRUE(test::Eventually([&] { return pageShowsAScreenshot(); }, 300s))
        << output() << traceTail();
    EXPECT_TRUE(printed("notice: The service ended the session: logging in again")) << output();
    std::vector<int64_t> logTimes;
    for (const dev::StoredScreenRecord& record : storedRecords()) {
        logTimes.push_back(record.logTime);
    }
    ASSERT_FALSE(logTimes.empty());
    EXPECT_TRUE(std::is_sorted(logTimes.begin(), logTimes.end()));
    EXPECT_EQ(std::adjacent_find(logTimes.begin(), logTimes.end()), logTimes.end())
        << "a slot arrived twice";
    type("logout");
    EXPECT_EQ(client->wait(), 0) << output();
    EXPECT_TRUE(queuedRequests().empty());
}

// Each way a login can tell the client to upload a slot's images brings them to the service.
struct UploadWay {
    const char* name;
    const char* options;
};

class HeadlessClientUploadTest : public HeadlessClientTest,
                                 public testing::WithParamInterface<UploadWay> {
  protected:
    std::string moreOptions() const override { return GetParam().options; }
};

TEST_P(HeadlessClientUploadTest, TheSlotsImagesReachTheServiceTheWayTheLoginSays) {
    std::unique_ptr<test::RunningProgram> client = startClient();
    ASSERT_TRUE(client->started());
    ASSERT_TRUE(test::Eventually([&] { return pageShowsAScreenshot(); }, kCaptureWait))
        << output() << traceTail();
    ASSERT_FALSE(storedRecords().empty());
    type("logout");
    EXPECT_EQ(client->wait(), 0) << output();
    EXPECT_TRUE(printed("logout: done")) << output();
}

INSTANTIATE_TEST_SUITE_P(Ways, HeadlessClientUploadTest,
                         testing::Values(UploadWay{"ThroughTheService", "directupload = 0\n"},
                                         UploadWay{"ByTheUploadWorker", "use_upwatch = 1\n"},
                                         UploadWay{"ByTheStorageHelper", "puturls = 0\n"}),
                         [](const auto& way) { return std::string(way.param.name); });

TEST_F(HeadlessClientTest, AWrongPasswordEndsWithoutASession) {
    std::unique_ptr<test::RunningProgram> client = startClient("not the password");
    ASSERT_TRUE(client->started());
    EXPECT_EQ(client->wait(), 1) << output();
    EXPECT_TRUE(printed("login: not logged in")) << output();
    EXPECT_FALSE(printed("session:"));
}

}  // namespace
}  // namespace tx

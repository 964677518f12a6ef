// The headless client as a program against the development service over HTTPS, with the
// service's certificate trusted through the client's certificate authority setting: log in, log
// a slot with its screenshot and activity, suspend and resume by command, log out on SIGTERM.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "devservice/logged_time_store.h"
#include "platform/linux/unique_fd.h"
#include "tests/support/eventually.h"
#include "tests/support/files.h"
#include "tests/support/loopback_port.h"
#include "tests/support/run_program.h"
#include "tests/support/secret_scan.h"
#include "tests/support/temp_folder.h"
#include "tests/system/support/client_devservice_fixture.h"
#include "tests/system/support/devservice_process.h"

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

class HeadlessClientTest : public testing::Test {
  protected:
    // Login reply options of the test on top of the fixture's.
    virtual std::string moreOptions() const { return ""; }

    void SetUp() override {
        httpPort_ = test::FreeLoopbackPort();
        httpsPort_ = test::FreeLoopbackPort();
        // The service's clock stands 40 seconds into a slot: the first interval end, 15 seconds
        // after the login, comes within the slot's first minute and schedules its capture at the
        // start of the second minute, some 20 seconds later.
        const int64_t now = std::time(nullptr);
        const int64_t offset = ((40 - now % 600) + 600) % 600;
        serviceArguments_ = {
            "--http",
            std::to_string(httpPort_),
            "--https",
            std::to_string(httpsPort_),
            "--seed",
            folder_.write("seed.ini", kOptions + moreOptions() + "\n" + test::kSeed),
            "--db",
            folder_ / "service.db",
            "--clock-offset",
            std::to_string(offset)};
        ASSERT_TRUE(startService());
        folder_.write("data/tembrix/config.xml",
                      "<?xml version=\"1.0\"?>\n<CONFIG><Server HostName=\"127.0.0.1:" +
                          std::to_string(httpsPort_) + "\" CaBundle=\"" +
                          (folder_ / "service.db.cert.pem") +
                          "\" StorageEndpoint=\"https://127.0.0.1:" + std::to_string(httpsPort_) +
                          "\" /><Login UserName=\"alice@example.com\" /></CONFIG>\n");
        fs::create_directories(folder_ / "runtime");
        fs::permissions(folder_ / "runtime", fs::perms::owner_all);
        ASSERT_EQ(mkfifo(input().c_str(), 0600), 0);
    }

    // Starts the service (again): its records stay, its sessions are new.
    bool startService() {
        service_ =
            std::make_unique<test::DevServiceProcess>(std::string(TX_APP_FOLDER) + "txdevservice",
                                                      serviceArguments_, folder_ / "service.txt");
        const bool ready = service_->waitUntilReady(httpPort_);
        EXPECT_TRUE(ready) << test::ReadWholeFile(folder_ / "service.txt");
        return ready;
    }

    std::vector<std::string> queuedRequests() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_ / "data/tembrix/req_cache")) {
            if (entry.is_regular_file()) {
                names.push_back(entry.path().filename().string());
            }
        }
        return names;
    }

    std::string input() const { return folder_ / "input"; }
    std::string output() const { return test::ReadWholeFile(folder_ / "output.txt"); }
    bool printed(const std::string& text) const { return output().find(text) != std::string::npos; }

    // The client opens its end of the input while it starts, and the start waits for it: an
    // end held open here keeps that open from waiting for the writer.
    std::unique_ptr<test::RunningProgram> startClient() {
        heldInput_.reset(open(input().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC));
        test::SpawnOptions options;
        options.environment = test::EnvironmentWithout("XDG_DATA_HOME");
        std::erase_if(options.environment, [](const std::string& entry) {
            return entry.rfind("XDG_CONFIG_HOME=", 0) == 0 ||
                   entry.rfind("XDG_RUNTIME_DIR=", 0) == 0 || entry.rfind("SSL_CERT_FILE=", 0) == 0;
        });
        options.environment.push_back("XDG_DATA_HOME=" + (folder_ / "data"));
        options.environment.push_back("XDG_CONFIG_HOME=" + (folder_ / "config"));
        options.environment.push_back("XDG_RUNTIME_DIR=" + (folder_ / "runtime"));
        options.outputFile = folder_ / "output.txt";
        options.errorFile = options.outputFile;
        options.inputFile = input();
        return std::make_unique<test::RunningProgram>(
            std::string(TX_APP_FOLDER) + "txclient-headless",
            std::vector<std::string>{"--project", "Web Site", "--task", "Design",
                                     "--password-stdin"},
            options);
    }

    void type(std::ofstream& console, const std::string& line) {
        console << line << '\n';
        console.flush();
    }

    std::vector<dev::StoredScreenRecord> storedRecords() {
        auto store = dev::LoggedTimeStore::Open(folder_ / "service.db");
        return store ? store.value()->recordsOf("12") : std::vector<dev::StoredScreenRecord>{};
    }

    // The service's logged-time page shows a slot's screenshot once its images are stored.
    bool pageShowsAScreenshot() {
        httplib::Client client("127.0.0.1", httpPort_);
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
    UniqueFd heldInput_;
    int httpPort_ = 0;
    int httpsPort_ = 0;
    std::vector<std::string> serviceArguments_;
    std::unique_ptr<test::DevServiceProcess> service_;
};

TEST_F(HeadlessClientTest, LogsASlotWithItsScreenshotAndLogsOutOnSigterm) {
    std::unique_ptr<test::RunningProgram> client = startClient();
    ASSERT_TRUE(client->started());
    std::ofstream console(input());
    type(console, kPassword);

    ASSERT_TRUE(test::Eventually([&] { return printed("session: logging time to"); }, 60s))
        << output();
    ASSERT_TRUE(test::Eventually([&] { return pageShowsAScreenshot(); }, 420s))
        << output() << traceTail();
    ASSERT_FALSE(storedRecords().empty());
    const dev::StoredScreenRecord record = storedRecords().front();
    EXPECT_EQ(record.projectId, "34");
    EXPECT_EQ(record.activityId, "5");
    EXPECT_TRUE(record.cacheOk);
    EXPECT_TRUE(record.activityDigestOk);
    auto store = dev::LoggedTimeStore::Open(folder_ / "service.db");
    ASSERT_TRUE(store);
    const std::vector<dev::ActivityItem> items = store.value()->activitiesOf(record.id);
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(items.front().interval, "15");

    type(console, "suspend");
    EXPECT_TRUE(test::Eventually([&] { return printed("state: suspended"); }, 30s)) << output();
    type(console, "resume");
    EXPECT_TRUE(test::Eventually([&] { return printed("state: logging"); }, 30s)) << output();
    type(console, "status");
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
    std::ofstream console(input());
    type(console, kPassword);
    ASSERT_TRUE(test::Eventually([&] { return printed("session: logging time to"); }, 60s))
        << output();
    service_.reset();
    ASSERT_TRUE(test::Eventually([&] { return !queuedRequests().empty(); }, 300s))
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
    type(console, "logout");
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
    std::ofstream console(input());
    type(console, kPassword);
    ASSERT_TRUE(test::Eventually([&] { return pageShowsAScreenshot(); }, 420s))
        << output() << traceTail();
    ASSERT_FALSE(storedRecords().empty());
    type(console, "logout");
    EXPECT_EQ(client->wait(), 0) << output();
    EXPECT_TRUE(printed("logout: done")) << output();
}

INSTANTIATE_TEST_SUITE_P(Ways, HeadlessClientUploadTest,
                         testing::Values(UploadWay{"ThroughTheService", "directupload = 0\n"},
                                         UploadWay{"ByTheUploadWorker", "use_upwatch = 1\n"},
                                         UploadWay{"ByTheStorageHelper", "puturls = 0\n"}),
                         [](const auto& way) { return std::string(way.param.name); });

TEST_F(HeadlessClientTest, AWrongPasswordEndsWithoutASession) {
    std::unique_ptr<test::RunningProgram> client = startClient();
    ASSERT_TRUE(client->started());
    {
        std::ofstream console(input());
        type(console, "not the password");
    }
    EXPECT_EQ(client->wait(), 1) << output();
    EXPECT_TRUE(printed("login: not logged in")) << output();
    EXPECT_FALSE(printed("session:"));
}

}  // namespace
}  // namespace tx

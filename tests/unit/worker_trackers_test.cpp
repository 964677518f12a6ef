#include "queue/worker_trackers.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/linux/unix_socket_worker_channel.h"
#include "queue/upload_worker_file.h"
#include "tests/support/answering_worker_channel.h"
#include "tests/support/files.h"
#include "tests/support/recording_logger.h"
#include "tests/support/recording_operations.h"
#include "tests/support/scripted_runner.h"
#include "tests/support/socket_worker.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using namespace std::chrono_literals;

// The channel against a worker listening in this process: only the expected process is
// trusted, and an answer that does not come in time reads as 0.
TEST(UnixSocketWorkerChannel, TalksOnlyToTheExpectedProcess) {
    test::TempFolder folder;
    const std::string name = "tx_worker";
    test::SocketWorker worker(UnixSocketWorkerChannel::SocketPath(folder.path(), name),
                              [](uint32_t message, int32_t& answer) {
                                  answer = message == 0x401 ? 1 : -7;
                                  return message != 0x999;
                              });
    ASSERT_TRUE(worker.ready());
    UnixSocketWorkerChannel channel(folder.path());
    const pid_t self = ::getpid();

    const WorkerAnswer heartbeat = channel.send(name, self, 0x401, 5s);
    EXPECT_TRUE(heartbeat.found);
    EXPECT_EQ(heartbeat.value, 1);
    EXPECT_EQ(channel.send(name, self, 0x406, 5s).value, -7);
    const WorkerAnswer silent = channel.send(name, self, 0x999, 200ms);
    EXPECT_TRUE(silent.found);
    EXPECT_EQ(silent.value, 0);
    EXPECT_TRUE(channel.post(name, self, 0x404));
    EXPECT_TRUE(channel.find(name, self));

    // Another process under the same name, or no worker at all, is nobody.
    EXPECT_FALSE(channel.send(name, self + 1, 0x401, 5s).found);
    EXPECT_FALSE(channel.find(name, 0));
    EXPECT_FALSE(channel.send("tx_other", self, 0x401, 5s).found);
    EXPECT_FALSE(channel.post("tx_other", self, 0x404));
}

// A worker channel that answers from a table per worker name.
class WorkerTrackersTest : public ::testing::Test {
  protected:
    WorkerTrackersTest() {
        runner_.startResult = pid_t{4242};
        channel_.workerFound = false;
        trackers_.setInUse(WorkerKind::Activity, true);
        trackers_.setInUse(WorkerKind::Upload, true);
    }

    // Three missed heartbeats in a row bring a worker down once.
    void missThreeHeartbeats(WorkerKind kind) {
        for (int n = 0; n < 3; ++n) {
            trackers_.CheckHeartBeatAndRestartAsNeeded(kind);
        }
    }

    test::RecordingLogger log_;
    test::RecordingOperations operations_;
    test::ScriptedRunner runner_;
    test::AnsweringWorkerChannel channel_;
    int watcherInstalls_ = 0;
    WorkerTrackers trackers_{
        {runner_, channel_, operations_, log_, "/opt/tx", 3, [this] { ++watcherInstalls_; }}};
};

TEST_F(WorkerTrackersTest, SessionStartStartsTheWorkersInUse) {
    trackers_.startAtSessionBegin();
    ASSERT_EQ(runner_.started.size(), 2u);
    EXPECT_EQ(runner_.started[0].program, "/opt/tx/actwatch");
    EXPECT_EQ(runner_.started[1].program, "/opt/tx/upwatch");
    EXPECT_EQ(watcherInstalls_, 0);
    EXPECT_EQ(operations_.items(),
              (std::vector<std::string>{"start|Start activity tracker (success)",
                                        "start|Start upload tracker (success)"}));

    // Heartbeats go to the process that was started.
    channel_.workerAnswers[kUploadWorker.name] = {{true, 1}};
    EXPECT_TRUE(trackers_.CheckHeartbeat(WorkerKind::Upload));
    EXPECT_EQ(channel_.sent.back().pid, 4242);
    EXPECT_EQ(channel_.sent.back().message, 0x401u);

    trackers_.stopAtLogout();
    ASSERT_EQ(channel_.posted.size(), 2u);
    EXPECT_EQ(channel_.posted[0].message, 0x404u);
}

TEST_F(WorkerTrackersTest, WorkersThatCannotStartFallBackToTheClient) {
    runner_.startResult = Result<pid_t>::fail("no such program", 2);
    trackers_.startAtSessionBegin();
    EXPECT_FALSE(trackers_.inUse(WorkerKind::Activity));
    EXPECT_FALSE(trackers_.inUse(WorkerKind::Upload));
    EXPECT_EQ(watcherInstalls_, 1);
    EXPECT_TRUE(log_.contains("trace|Worker Process|Use External Upload Tracker [status: false]"));
    EXPECT_TRUE(log_.contains("trace|Worker Process|Switch to use Internal Upload"));
}

// A worker that stops answering is restarted after three misses, at most `threshold` times;
// after that the client does the work itself for the rest of the process.
TEST_F(WorkerTrackersTest, SilentWorkerIsRestartedThenGivenUp) {
    trackers_.startAtSessionBegin();
    for (int down = 1; down <= 3; ++down) {
        missThreeHeartbeats(WorkerKind::Activity);
        EXPECT_TRUE(trackers_.inUse(WorkerKind::Activity)) << down;
    }
    EXPECT_EQ(runner_.started.size(), 2u + 3u);
    EXPECT_TRUE(
        log_.contains("trace|CheckHeartBeatAndRestartAsNeeded|Heartbeat missing more "
                      "than 3 times for [tx_actwatch_450E5C3C-44EE-4E19-80FE-98DB5BE2B9B7]"));
    missThreeHeartbeats(WorkerKind::Activity);
    EXPECT_FALSE(trackers_.inUse(WorkerKind::Activity));
    EXPECT_EQ(watcherInstalls_, 1);
    const std::vector<std::string> items = operations_.items();
    EXPECT_EQ(std::count(items.begin(), items.end(), "check_hb|Restart activity tracker (success)"),
              3);
    EXPECT_EQ(items[items.size() - 2], "check_hb|Activity tracker down more than 3 times");
    EXPECT_EQ(items.back(), "check_hb|Switch to use Internal Activity Fetch");

    // An answer between misses starts the count again.
    channel_.workerAnswers[kUploadWorker.name] = {{false, 0}, {false, 0}, {true, 1}, {false, 0}};
    for (int n = 0; n < 4; ++n) {
        trackers_.CheckHeartBeatAndRestartAsNeeded(WorkerKind::Upload);
    }
    EXPECT_EQ(runner_.started.size(), 5u);
}

TEST_F(WorkerTrackersTest, ActivityCountsNeedBothAnswers) {
    channel_.workerAnswers[kActivityWorker.name] = {{true, 4}, {true, 9}, {true, 4}, {false, 0}};
    const std::optional<ActivityCounts> counts = trackers_.queryActivityCounts();
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->clicks, 4);
    EXPECT_EQ(counts->keystrokes, 9);
    EXPECT_EQ(channel_.sent[0].message, 0x407u);
    EXPECT_EQ(channel_.sent[1].message, 0x406u);
    EXPECT_FALSE(trackers_.queryActivityCounts());
}

class FixedWorkerSession final : public UploadWorkerSession {
  public:
    UploadWorkerFileValues workerFileValues(const std::string& uploadUrl) const override {
        UploadWorkerFileValues values;
        values.uploadType = 1;
        values.directUploadVersion = 3;
        values.userId = "12";
        values.myTime = 1790000444;
        values.credentials = {"k<&>ey", {"b0", "b1", "b2"}};
        values.imageFolder = "/img";
        values.dataFolder = "/data";
        values.imageLogging = true;
        values.uploadUrl = uploadUrl;
        return values;
    }
};

// The worker's file holds the storage key: private while it exists (in a folder created with
// its parents), gone once the worker has answered. The worker uploads under the slot's file id.
TEST_F(WorkerTrackersTest, UploadWorkerFileIsPrivateEscapedAndRemovedAfterUse) {
    test::TempFolder folder;
    FixedWorkerSession session;
    UploadWorkerClient client(folder / "Documents/upwatch", session, trackers_, SystemFileIo(),
                              log_);
    UploadData upload;
    upload.projectid = "34";
    upload.logtime = "1790000400";
    upload.filecrc32 = "0x1";
    upload.screenrecordid = "9876";
    upload.fileid = "12_1790000400";
    upload.serversig = "sig";
    std::string seen;
    channel_.workerAnswers[kUploadWorker.name] = {{true, 1}};
    client.generateXMLFileForUploadWorker(upload, "https://up/u?a=1&b=2");
    seen = test::ReadWholeFile(client.filePath());
    struct stat info {};
    ASSERT_EQ(::stat(client.filePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat((folder / "Documents/upwatch").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(client.SendUploadMessageToWorker(), 1);
    EXPECT_FALSE(test::FileExists(client.filePath()));
    EXPECT_EQ(seen,
              "<CACHE>\r\n<REQUEST>\r\n<action>uploadscreen</action>\r\n<uploadType>1</uploadType>"
              "\r\n<uploadS3Ver>3</uploadS3Ver>\r\n<userId>12</userId>\r\n<projectId>34"
              "</projectId>\r\n<logtime>1790000400</logtime>\r\n<mytime>1790000444</mytime>\r\n"
              "<filecrc32>0x1</filecrc32>\r\n<cacheDigest></cacheDigest>\r\n<notice></notice>\r\n"
              "<screenRecordId>12_1790000400</screenRecordId>\r\n<serverSig>sig</serverSig>\r\n"
              "<s3BucketKey>k&lt;&amp;&gt;ey</s3BucketKey>\r\n<s3BucketName0>b0</s3BucketName0>"
              "\r\n<s3BucketName1>b1</s3BucketName1>\r\n<s3BucketName2>b2</s3BucketName2>\r\n"
              "<uCloud>False</uCloud>\r\n<numTry>0</numTry>\r\n<screenFolder>/img</screenFolder>"
              "\r\n<configFolder>/data</configFolder>\r\n<imageLoggingOn>True</imageLoggingOn>"
              "\r\n<uploadUrl>https://up/u?a=1&amp;b=2</uploadUrl>\r\n<proxyOn>False</proxyOn>\r\n"
              "<proxyHost></proxyHost>\r\n<proxyPort>0</proxyPort>\r\n<proxyUsername>"
              "</proxyUsername>\r\n<proxyPassword></proxyPassword>\r\n</REQUEST>\r\n</CACHE>\r\n");
    EXPECT_FALSE(log_.contains("k<&>ey"));
}

}  // namespace
}  // namespace tx

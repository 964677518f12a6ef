#include "engine/client_session_lifecycle.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/activity_history_document.h"
#include "engine/slot_image_files.h"
#include "engine/worker_input_meter.h"
#include "protocol/deployment_settings.h"
#include "protocol/network_detection_thread.h"
#include "protocol/session_options.h"
#include "queue/cache_sender.h"
#include "queue/legacy_cache_file.h"
#include "queue/request_cache.h"
#include "queue/request_cache_session.h"
#include "queue/upload_addresses.h"
#include "queue/worker_trackers.h"
#include "tests/support/answering_worker_channel.h"
#include "tests/support/cache_sender_doubles.h"
#include "tests/support/files.h"
#include "tests/support/recording_sender_session.h"
#include "tests/support/scripted_runner.h"
#include "tests/support/scripted_session_seams.h"
#include "tests/support/scripted_uploader.h"
#include "tests/support/session_test.h"

namespace tx {
namespace {

namespace fs = std::filesystem;
using namespace test;

class ClientSessionLifecycleTest : public LoggedInSessionTest, protected CacheSenderDoubles {
  protected:
    ClientSessionLifecycleTest() : CacheSenderDoubles(folder_.path(), log_) {
        fs::create_directories(cacheFolder_);
        options_.userId = kSessionUserId;
    }

    CacheSender cacheSender_{senderParts(sessionServices(), state_, operations_), sleep_};
    NetworkDetectionThread network_{
        sender_,
        session_,
        serverClock_,
        [] { return 1000; },
        [] {
            return RequestTarget{kDispatcher, true, HttpVariation::WinInet};
        },
        log_};
    test::ScriptedRunner runner_;
    test::AnsweringWorkerChannel channel_;
    test::ScriptedInputMeter libraryInput_;
    test::ScriptedInputMeter watcherInput_;
    WorkerTrackers trackers_{{runner_, channel_, operations_, log_, "/opt/tx", 3,
                              [this] { lifecycle_.DoInstallActivityWatcher(); }}};
    WorkerInputMeter workerInput_{trackers_};
    SessionOptions options_;
    ActivityHistoryDocument history_{folder_ / "activity_history.xml", log_};
    ClientSessionLifecycle lifecycle_{
        {trackers_, workerInput_, libraryInput_, watcherInput_, cacheSender_, network_, cache_,
         folder_.path(), options_, history_, state_, SystemFileIo(), log_, nullptr, nullptr,
         [this] {
             ReadyRequestCache(cache_, {DeploymentSettings{}.cacheKey, *codec_}, imageFolder_,
                               SystemFileIo(), log_);
         }}};

    // The lines DoInstallActivityWatcher wrote to the screen-record trace.
    std::vector<std::string> installLines() const {
        std::vector<std::string> found;
        for (const RecordingLogger::Entry& entry : log_.traces()) {
            if (entry.function == "DoInstallActivityWatcher") {
                EXPECT_EQ(entry.file, TraceFile::ScreenRecord) << entry.message;
                found.push_back(entry.message);
            }
        }
        return found;
    }
};

TEST_F(ClientSessionLifecycleTest, CountsInTheClientUnlessTheActivityWorkerRuns) {
    trackers_.setInUse(WorkerKind::Activity, true);
    runner_.startResult = pid_t{4242};
    lifecycle_.startCounting();
    EXPECT_TRUE(lifecycle_.externalActivityTracker());
    EXPECT_EQ(&lifecycle_.inputMeter(), &workerInput_);
    EXPECT_EQ(libraryInput_.installs, 0);
    EXPECT_EQ(watcherInput_.installs, 0);
    EXPECT_TRUE(installLines().empty());
    lifecycle_.stopCounting();
    EXPECT_EQ(libraryInput_.stops, 0);
    EXPECT_EQ(watcherInput_.stops, 0);
    ASSERT_EQ(channel_.posted.size(), 1u);
    EXPECT_EQ(channel_.posted[0].message, kStopMessage);
}

TEST_F(ClientSessionLifecycleTest, AWorkerThatDoesNotStartFallsBackToCountingInTheClient) {
    trackers_.setInUse(WorkerKind::Activity, true);
    lifecycle_.startCounting();  // the runner cannot start it
    EXPECT_FALSE(lifecycle_.externalActivityTracker());
    EXPECT_EQ(&lifecycle_.inputMeter(), &libraryInput_);
    EXPECT_EQ(libraryInput_.installs, 1);
    lifecycle_.stopCounting();
    EXPECT_EQ(libraryInput_.stops, 1);
    EXPECT_TRUE(channel_.posted.empty());
}

const std::string kWatcherInstalled = "Successfully installed low-level activity watcher";

// Without the activity worker, the hook version chooses how the client counts.
struct HookVersionCase {
    int hookVersion;
    bool library;  // else the in-process watcher
    std::vector<std::string> traced;
};

class HookVersionTest : public ClientSessionLifecycleTest,
                        public testing::WithParamInterface<HookVersionCase> {};

TEST_P(HookVersionTest, ChoosesTheLibraryOrTheWatcherAndTracesIt) {
    const HookVersionCase& c = GetParam();
    options_.hookVersion = c.hookVersion;
    lifecycle_.startCounting();

    test::ScriptedInputMeter& used = c.library ? libraryInput_ : watcherInput_;
    test::ScriptedInputMeter& unused = c.library ? watcherInput_ : libraryInput_;
    EXPECT_EQ(installLines(), c.traced);
    EXPECT_EQ(&lifecycle_.inputMeter(), &used);
    EXPECT_EQ(used.installs, 1);
    EXPECT_EQ(unused.installs, 0);

    lifecycle_.stopCounting();
    EXPECT_EQ(used.stops, 1);
    EXPECT_EQ(unused.stops, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Versions, HookVersionTest,
    testing::Values(HookVersionCase{1, true, {"Use version 1"}},
                    HookVersionCase{2, false, {"Use version 2", kWatcherInstalled}},
                    HookVersionCase{3, false, {"Use version 3", kWatcherInstalled}},
                    HookVersionCase{0, false, {"Use version 0", kWatcherInstalled}},
                    HookVersionCase{-1, false, {"Use version -1", kWatcherInstalled}}),
    [](const testing::TestParamInfo<HookVersionCase>& param) {
        const int version = param.param.hookVersion;
        return (version < 0 ? "VersionMinus" : "Version") + std::to_string(std::abs(version));
    });

// A worker given up during the session hands the counting back to the client.
TEST_F(ClientSessionLifecycleTest, AWorkerGivenUpLaterInstallsTheWatcherOfTheHookVersion) {
    options_.hookVersion = 2;
    trackers_.setInUse(WorkerKind::Activity, true);
    runner_.startResult = pid_t{4242};
    lifecycle_.startCounting();
    EXPECT_EQ(&lifecycle_.inputMeter(), &workerInput_);
    EXPECT_TRUE(installLines().empty());

    runner_.startResult = Result<pid_t>::fail("cannot start");
    for (int i = 0; i < WorkerTrackers::kMissesUntilDown; ++i) {  // no heartbeat answers
        trackers_.CheckHeartBeatAndRestartAsNeeded(WorkerKind::Activity);
    }
    EXPECT_FALSE(lifecycle_.externalActivityTracker());
    EXPECT_EQ(installLines(), (std::vector<std::string>{"Use version 2", kWatcherInstalled}));
    EXPECT_EQ(&lifecycle_.inputMeter(), &watcherInput_);
    EXPECT_EQ(watcherInput_.installs, 1);
    EXPECT_EQ(libraryInput_.installs, 0);
}

TEST_F(ClientSessionLifecycleTest, TheCacheIsReadiedOnceAndCountedAtEverySessionStart) {
    const std::string stale = cacheFolder_ + "/req_" + kSessionUserId + "_1797238680.xml.a1B2c3";
    WriteWholeFile(stale, "half a save");
    WriteWholeFile(cacheFolder_ + "/req_" + kSessionUserId + "_1797238680.xml", "<request/>");
    lifecycle_.startCacheSender();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_EQ(lifecycle_.queuedRequests(), 1u);
    lifecycle_.openRequestCache();
    EXPECT_TRUE(fs::exists(LegacyCachePath(folder_.path(), kSessionUserId)));
    cacheSender_.stop();
}

}  // namespace
}  // namespace tx

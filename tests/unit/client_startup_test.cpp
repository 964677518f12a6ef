#include "foundation/client_startup.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/fake_clock.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/faulty_file_io.h"
#include "tests/support/fixed_folders.h"
#include "tests/support/fixed_system_info.h"
#include "tests/support/startup_machine.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

namespace fs = std::filesystem;

// The message boxes the program shows for a start-up outcome before it ends.
std::vector<std::string> MessagesShown(StartupOutcome outcome) {
    const std::string message = StartupMessage(outcome);
    return message.empty() ? std::vector<std::string>{} : std::vector<std::string>{message};
}

class ClientStartupTest : public ::testing::Test {
  protected:
    StartupEnvironment environment() { return machine_.environment(serverTime_); }

    test::StartupMachine machine_;
    test::TempFolder& root_ = machine_.root;
    test::FixedFolders& folders_ = machine_.folders;
    test::FixedSystemInfo& system_ = machine_.system;
    test::FakeClock& clock_ = machine_.clock;
    test::FakeServerTime serverTime_;
};

TEST_F(ClientStartupTest, ReadyStartFixesFoldersConfigurationAndSettings) {
    root_.write("data/tembrix/config.xml",
                "<CONFIG><Server HostName=\"svc.example\" Protocol=\"http\"/>"
                "<Logging On=\"1\" DaysKept=\"\"/><Integration Name=\"acme\"/></CONFIG>");
    ClientStartup startup(environment());
    const StartupOutcome outcome = startup.run();
    ASSERT_EQ(outcome, StartupOutcome::Ready);
    ClientState& state = startup.state();
    EXPECT_TRUE(MessagesShown(outcome).empty());
    EXPECT_EQ(state.applicationFolder, root_ / "app/");
    EXPECT_EQ(state.processId, "4242");
    EXPECT_EQ(state.osVersion, "6.1");
    EXPECT_EQ(state.folders.paths.dataFolder, root_ / "data/tembrix/");
    EXPECT_EQ(state.server.dispatchers[0], "http://svc.example/vud3/dispatcher.php");
    EXPECT_EQ(state.settings.logDaysKept, 10);
    EXPECT_TRUE(state.logs->mainLogOn());
    EXPECT_EQ(LoginCaption(state.settings), " Tembrix Client for Acme - Login");
    EXPECT_TRUE(state.instanceLock.has_value());
    EXPECT_EQ(startup.instanceLockPath(), root_ / "runtime/txclient.lock");
    // The migration outcome reached the screen-record trace of the new data folder.
    bool traced = false;
    for (const auto& entry : fs::directory_iterator(root_ / "data/tembrix")) {
        traced |= entry.path().filename().string().rfind("screenrecord_trace.", 0) == 0;
    }
    EXPECT_TRUE(traced);
}

TEST_F(ClientStartupTest, SecondInstanceIsRefusedWithoutTouchingFiles) {
    ClientStartup first(environment());
    ASSERT_EQ(first.run(), StartupOutcome::Ready);
    fs::remove_all(root_ / "data");

    ClientStartup second(environment());
    const StartupOutcome outcome = second.run();
    EXPECT_EQ(outcome, StartupOutcome::AlreadyRunning);
    EXPECT_EQ(MessagesShown(outcome), std::vector<std::string>{kAlreadyRunningMessage});
    EXPECT_FALSE(fs::exists(root_ / "data"));
}

TEST_F(ClientStartupTest, MissingCaptureHelperEndsBeforeAnyDataIsTouched) {
    fs::remove(root_ / "app/deskshot");
    ClientStartup startup(environment());
    const StartupOutcome outcome = startup.run();
    EXPECT_EQ(outcome, StartupOutcome::NotInstalled);
    EXPECT_EQ(MessagesShown(outcome), std::vector<std::string>{kNotInstalledMessage});
    EXPECT_FALSE(fs::exists(root_ / "data"));
}

TEST_F(ClientStartupTest, WithoutARuntimeFolderTheLockLivesInTheDataFolder) {
    folders_.runtimeFolder.reset();
    ClientStartup startup(environment());
    ASSERT_EQ(startup.run(), StartupOutcome::Ready);
    EXPECT_EQ(startup.instanceLockPath(), root_ / "data/tembrix/txclient.lock");
    EXPECT_TRUE(fs::exists(startup.instanceLockPath()));
}

// The lock file must not make the new data folder look as if it had been there before.
TEST_F(ClientStartupTest, WithoutARuntimeFolderAnOlderInstallationIsStillMigrated) {
    folders_.runtimeFolder.reset();
    root_.write("Documents/tembrix/config.xml",
                "<CONFIG><Server HostName=\"old.example\"/></CONFIG>");
    root_.write("Documents/tembrix/activity_history.xml", "<HISTORY/>");
    root_.write("Documents/tembrix/req_cache/req_12_1790000000.xml", "<CACHE/>");
    ClientStartup startup(environment());
    ASSERT_EQ(startup.run(), StartupOutcome::Ready);
    const ClientState& state = startup.state();
    EXPECT_TRUE(state.folders.migrationNeeded());
    EXPECT_EQ(state.folders.paths.dataFolder, root_ / "data/tembrix/");
    EXPECT_TRUE(fs::exists(root_ / "data/tembrix/activity_history.xml"));
    EXPECT_TRUE(fs::exists(root_ / "data/tembrix/req_cache/req_12_1790000000.xml"));
    EXPECT_EQ(state.server.dispatchers[0].rfind("https://old.example/", 0), 0u)
        << state.server.dispatchers[0];
}

// Time that cannot be stored is never logged: a folder that takes no file ends start-up with a
// message naming it. A file in a folder's place stops writes even for root.
TEST_F(ClientStartupTest, AFolderThatCannotKeepFilesEndsStartUpWithAMessageNamingIt) {
    for (const char* blocked : {"data/tembrix/req_cache", "data/tembrix/snaps_repo"}) {
        SCOPED_TRACE(blocked);
        fs::remove_all(root_ / "data");
        root_.write(blocked, "not a folder");
        ClientStartup startup(environment());
        const StartupOutcome outcome = startup.run();
        EXPECT_EQ(outcome, StartupOutcome::DataNotWritable);
        EXPECT_EQ(MessagesShown(outcome), std::vector<std::string>{kDataNotWritableMessage});
        EXPECT_EQ(startup.message().rfind(std::string(kDataNotWritableMessage) + "\n\n", 0), 0u);
        EXPECT_NE(startup.message().find("Cannot keep files in " + (root_ / blocked) + "/"),
                  std::string::npos)
            << startup.message();
        EXPECT_EQ(startup.state().config, nullptr);
    }
}

TEST_F(ClientStartupTest, ADiskFullBeforeAnythingWasWrittenEndsStartUpWithAMessage) {
    test::FaultyFileIo files;
    files.setDiskFull(true);
    StartupEnvironment full = environment();
    ClientStartup startup(StartupEnvironment{full.folders, full.system, full.clock, full.serverTime,
                                             full.executablePath, full.legacyConfigPath,
                                             full.servers, files});
    EXPECT_EQ(startup.run(), StartupOutcome::DataNotWritable);
    EXPECT_NE(startup.message().find("Cannot keep files in " + (root_ / "data/tembrix/")),
              std::string::npos)
        << startup.message();
}

TEST_F(ClientStartupTest, WritableFoldersKeepNoTraceOfTheCheck) {
    ClientStartup startup(environment());
    ASSERT_EQ(startup.run(), StartupOutcome::Ready);
    EXPECT_TRUE(startup.message().empty());
    for (const char* folder : {"data/tembrix/req_cache", "data/tembrix/snaps_repo"}) {
        EXPECT_TRUE(fs::is_empty(root_ / folder)) << folder;
    }
    for (const auto& entry : fs::directory_iterator(root_ / "data/tembrix")) {
        EXPECT_EQ(entry.path().filename().string().find("write_check"), std::string::npos);
    }
}

}  // namespace
}  // namespace tx

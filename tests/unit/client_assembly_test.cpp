#include "engine/client_assembly.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ctray.h"
#include "tests/support/idle_input_watcher.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/recording_logger.h"
#include "tests/support/recording_session_ui.h"
#include "tests/support/scripted_session_seams.h"
#include "tests/support/startup_machine.h"
#include "tests/support/virtual_event_loop.h"

namespace tx {
namespace {

// The client assembled over a fresh data folder, without a display or a service: what a login
// reply puts in force.
class ClientAssemblyTest : public testing::Test {
  protected:
    // The options of a login reply whose fields are `fields`.
    SessionOptions loginReply(const std::string& fields) {
        const std::unique_ptr<TextCodec> codec = MakeTextCodec().value();
        SessionOptions options;
        ReadSessionOptions("statuscode=1&userid=12&servertime=1790000000&" + fields, *codec,
                           1'790'000'000, options);
        return options;
    }

    test::StartupMachine machine_;
    test::RecordingLogger lateLog_;
    ServerClock serverClock_{machine_.clock, lateLog_};
    ClientStartup startup_{machine_.environment(serverClock_)};
    // The data folder and configuration the assembly opens on.
    StartupOutcome started_ = startup_.run();
    test::MemorySecretStore secrets_;
    test::ScriptedForegroundWindow foreground_;
    test::ScriptedScreensaver screensaver_;
    test::IdleInputWatcher watcher_;
    test::VirtualClock virtualClock_{1'790'000'000, 100};
    test::VirtualEventLoop loop_{virtualClock_};
    test::RecordingSessionUi ui_;
    ClientAssembly client_{
        ClientProcess{startup_.state(), machine_.clock, serverClock_, machine_.system, secrets_,
                      machine_.folders, DeploymentSettings{}},
        ClientDesktop{foreground_, screensaver_, [] { return nullptr; }, watcher_},
        ClientFrontEnd{loop_, ui_, nullptr}};
};

struct LoginCase {
    const char* name;
    std::string fields;
    bool activityWorker;
    bool uploadWorker;
    UploadMethod method;
    std::vector<std::string> addresses;
};

TEST_F(ClientAssemblyTest, ALoginReplyPutsItsWorkersUploadWayAndAddressesInForce) {
    ASSERT_EQ(started_, StartupOutcome::Ready);
    const std::vector<LoginCase> cases = {
        {"defaults", "", false, false, UploadMethod::Direct, {}},
        {"both workers", "use_actwatch=1&use_upwatch=1", true, true, UploadMethod::Direct, {}},
        {"through the service",
         "directupload=0&uploadurl=https://up.example/a|https://b/",
         false,
         false,
         UploadMethod::Indirect,
         {"https://up.example/a", "https://b/"}},
        {"direct again", "directupload=1&use_upwatch=1", false, true, UploadMethod::Direct, {}},
    };
    for (const LoginCase& c : cases) {
        SCOPED_TRACE(c.name);
        client_.applyLogin(loginReply(c.fields));
        EXPECT_EQ(client_.trackers().inUse(WorkerKind::Activity), c.activityWorker);
        EXPECT_EQ(client_.trackers().inUse(WorkerKind::Upload), c.uploadWorker);
        EXPECT_EQ(client_.session().useUploadWorker(), c.uploadWorker);
        EXPECT_EQ(client_.uploadSelector().method(), c.method);
        EXPECT_EQ(client_.uploadAddresses().list(), c.addresses);
        EXPECT_EQ(client_.uploadAddresses().primary(),
                  c.addresses.empty() ? std::string() : c.addresses.front());
        EXPECT_EQ(client_.session().loggedInUserId(), "12");
    }
}

TEST_F(ClientAssemblyTest, EveryLoginClearsTheUploadFailureCounters) {
    client_.applyLogin(loginReply("directupload=1"));
    UploadFailoverManager& selector = client_.uploadSelector();
    for (int failure = 0; failure < UploadFailoverManager::kThreshold; ++failure) {
        selector.reportFailure(UploadMethod::Direct);
    }
    ASSERT_EQ(selector.method(), UploadMethod::Indirect);
    selector.reportFailure(UploadMethod::Indirect);

    client_.applyLogin(loginReply("directupload=1"));
    EXPECT_EQ(selector.method(), UploadMethod::Direct);
    EXPECT_EQ(selector.failures(UploadMethod::Direct), 0);
    EXPECT_EQ(selector.failures(UploadMethod::Indirect), 0);
}

TEST_F(ClientAssemblyTest, AReplyWithoutAddressesKeepsTheEarlierLogins) {
    client_.applyLogin(loginReply("uploadurl=https://up.example/a|"));
    SessionOptions again = client_.options();
    ReadSessionOptions("statuscode=1&userid=12", *MakeTextCodec().value(), 1'790'000'000, again);
    client_.applyLogin(again);
    EXPECT_EQ(client_.uploadAddresses().list(), std::vector<std::string>{"https://up.example/a"});
    EXPECT_EQ(client_.uploadAddresses().primary(), "https://up.example/a");
}

TEST_F(ClientAssemblyTest, TheSessionIsAssembledOnceAtTheFirstLogin) {
    EXPECT_EQ(client_.tray(), nullptr);
    EXPECT_EQ(client_.link(), nullptr);
    client_.loggedIn("alice@example.com", "secret");
    CTray* first = client_.tray();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(client_.link(), nullptr);
    client_.loggedIn("alice@example.com", "secret");
    EXPECT_EQ(client_.tray(), first);
}

}  // namespace
}  // namespace tx

#pragma once

// The client below its windows as the windows' tests need it: a fresh data folder with a
// configuration that points at a development service on loopback HTTP, the client's assembly on
// virtual time, requests run at once on the test's thread, and a session UI that records what
// the session shows and holds message boxes until the test answers them.

#include <functional>
#include <memory>
#include <string>

#include "engine/client_assembly.h"
#include "engine/ctray.h"
#include "tests/support/idle_input_watcher.h"
#include "tests/support/inline_task_runner.h"
#include "tests/support/loopback_dev_service.h"
#include "tests/support/memory_secret_store.h"
#include "tests/support/recording_logger.h"
#include "tests/support/recording_session_ui.h"
#include "tests/support/scripted_session_seams.h"
#include "tests/support/startup_machine.h"
#include "tests/support/two_project_company.h"
#include "tests/support/virtual_event_loop.h"
#include "ui/ui_context.h"

namespace tx::test {

class UiClientRig {
  public:
    // Makes the session UI the client shows through (the windows' router), once the rig's state,
    // loop and task runner exist; without one the rig's recorder serves.
    using SessionUiMaker = std::function<std::unique_ptr<SessionUi>(UiClientRig&)>;

    // `seed`: the service's users, projects and tasks; `config`: extra elements of config.xml.
    explicit UiClientRig(const std::string& seed = kTwoProjectSeed, const std::string& config = "",
                         const SessionUiMaker& makeUi = {})
        : service_(machine.root / "service.db", seed, [] { return int64_t{1'790'000'000}; }) {
        machine.root.write("data/tembrix/config.xml",
                           "<?xml version=\"1.0\"?>\n<CONFIG><Server HostName=\"" +
                               service_.hostName() + "\" Protocol=\"http\" />" + config +
                               "</CONFIG>\n");
        started = startup_.run();
        if (makeUi) {
            frontUi_ = makeUi(*this);
        }
        SessionUi& shown = frontUi_ ? *frontUi_ : ui;
        client_ = std::make_unique<ClientAssembly>(
            ClientProcess{startup_.state(), machine.clock, serverClock_, machine.system, secrets,
                          machine.folders, DeploymentSettings{}},
            ClientDesktop{foreground, screensaver, [] { return nullptr; }, watcher_},
            ClientFrontEnd{loop, shown, nullptr});
        context_ = std::make_unique<UiContext>(
            UiContext{loop, startup_.state(), secrets, *client_, tasks, shown});
    }

    // The session UI made by the maker; the recorder when none was given.
    SessionUi& frontUi() { return frontUi_ ? *frontUi_ : ui; }

    UiContext& context() { return *context_; }
    ClientAssembly& client() { return *client_; }
    ClientState& state() { return startup_.state(); }
    ConfigStore& config() { return *startup_.state().config; }
    const dev::LoggedTimeStore& loggedTime() const { return service_.loggedTime(); }

    // Logs in as the seed's user through the client's own login request and assembles the
    // session, as the login dialog does; true when the service took the login.
    bool logIn(const std::string& userName = kTwoProjectUser,
               const std::string& password = kTwoProjectPassword) {
        LoginRequest& login = client_->login();
        login.setCredentials(userName, password);
        const LoginOutcome outcome = login.LogIn(
            "http://" + service_.hostName() + "/vud3/dispatcher.php", HttpVariation::WinHttp);
        if (outcome.result != LoginRequest::kLoggedIn) {
            return false;
        }
        client_->loggedIn(userName, password);
        client_->tray()->loggedIn();
        return true;
    }

    StartupMachine machine;
    RecordingLogger lateLog;
    MemorySecretStore secrets;
    ScriptedForegroundWindow foreground;
    ScriptedScreensaver screensaver;
    VirtualClock virtualClock{1'790'000'000, 100};
    VirtualEventLoop loop{virtualClock};
    InlineTaskRunner tasks;
    RecordingSessionUi ui;
    StartupOutcome started = StartupOutcome::Ready;

  private:
    LoopbackDevService service_;
    ServerClock serverClock_{machine.clock, lateLog};
    ClientStartup startup_{machine.environment(serverClock_)};
    IdleInputWatcher watcher_;
    std::unique_ptr<SessionUi> frontUi_;
    std::unique_ptr<ClientAssembly> client_;
    std::unique_ptr<UiContext> context_;
};

}  // namespace tx::test

#pragma once

// The login dialog's "Log In" under virtual time: the real login step with a recording session
// UI and login dialog (one list of calls), a virtual loop, and by default a task runner that runs
// the login's work at once.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/login_flow.h"
#include "tests/support/inline_task_runner.h"
#include "tests/support/recording_login_dialog.h"
#include "tests/support/recording_session_ui.h"
#include "tests/support/virtual_event_loop.h"

namespace tx::test {

// What the login step works with besides the rig's own parts.
struct LoginFlowRigParts {
    ConfigStore& config;
    SecretStore& secrets;
    const BuiltInServers& builtInServers;
    Logger& log;
    UserOperationSink& operations;
    LoginRequest& login;
    std::function<bool()> hasActiveProject;
    std::function<void()> startSession;
    std::function<void()> logOut;
    std::string productName = "Tembrix Client";
};

class LoginFlowRig {
  public:
    // `tasks` replaces the inline task runner when given.
    explicit LoginFlowRig(LoginFlowRigParts parts, TaskRunner* tasks = nullptr)
        : flow(LoginFlowParts{parts.config, parts.secrets, parts.builtInServers, parts.log,
                              parts.operations, ui, dialog, parts.login,
                              tasks != nullptr ? *tasks : inlineTasks, loop, parts.productName,
                              std::move(parts.hasActiveProject), std::move(parts.startSession),
                              std::move(parts.logOut)}) {}

    // Presses the button and runs what is due, answering nothing.
    void start(const LoginDialogFields& fields) {
        outcome.reset();
        flow.OnLoginButton(fields, [this](LoginButtonOutcome ended) { outcome = ended; });
        runDue();
    }
    void runDue() { loop.advance(std::chrono::milliseconds(0)); }

    // Presses the button and runs the loop until the step has ended, answering every message
    // box with OK, closing every system message and answering the upgrade dialog with
    // `confirmUpgrade`. The outcome; none when the step waits for something else.
    std::optional<LoginButtonOutcome> press(const LoginDialogFields& fields) {
        start(fields);
        while (!outcome) {
            if (ui.pendingAnswer) {
                ui.answer(BoxAnswer::Ok);
            } else if (ui.pendingClose) {
                ui.closeSystemMessage();
            } else if (ui.pendingUpgrade) {
                ui.answerUpgrade(confirmUpgrade);
            } else {
                break;
            }
            runDue();
        }
        return outcome;
    }

    VirtualClock clock{1790000000, 5000};
    VirtualEventLoop loop{clock};
    InlineTaskRunner inlineTasks;
    RecordingSessionUi ui;
    RecordingLoginDialog dialog{ui.calls};
    bool confirmUpgrade = false;
    std::optional<LoginButtonOutcome> outcome;
    LoginFlow flow;
};

}  // namespace tx::test

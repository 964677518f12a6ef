#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/event_loop.h"
#include "engine/login_dialog_view.h"
#include "engine/session_ui.h"
#include "engine/step_lifetime.h"
#include "engine/task_runner.h"
#include "foundation/config_store.h"
#include "foundation/logger.h"
#include "foundation/server_info.h"
#include "foundation/user_operation_sink.h"
#include "platform/secret_store.h"
#include "protocol/login_outcome.h"
#include "protocol/login_request.h"

namespace tx {

// A user name longer than this makes the login button do nothing.
inline constexpr size_t kMaxUserNameChars = 64;

// The number of characters (not bytes) of a UTF-8 text.
size_t CharacterCount(std::string_view text);

// The login dialog's fields when the button is pressed.
struct LoginDialogFields {
    std::string userName;
    std::string password;
    bool rememberPassword = false;
};

enum class LoginButtonOutcome {
    // The user name is too long, or a login is running already: nothing happened.
    Ignored,
    // The user name is empty: the user has been asked for one.
    MissingUserName,
    // No server gave a usable reply: the user has been told.
    NoConnection,
    // The service refused the login (the user has been told why) or the client is quitting.
    Refused,
    // Logged in; the system message asked for the client to end.
    LoggedInAndQuitting,
    // Logged in without an active project: logged out again.
    NoActiveProject,
    // Logged in; the logging session has started.
    SessionStarted,
};

// What the login button works with. The references must outlive the flow, and the login request
// must outlive every task the flow gave the task runner.
struct LoginFlowParts {
    ConfigStore& config;
    SecretStore& secrets;
    const BuiltInServers& builtInServers;
    Logger& log;
    UserOperationSink& operations;
    SessionUi& ui;
    LoginDialogView& dialog;
    LoginRequest& login;
    TaskRunner& tasks;
    EventLoop& loop;
    // The product display name, for the captions of errors.
    std::string productName;
    // Whether the project list the login delivered has an active project.
    std::function<bool()> hasActiveProject;
    // Starts the logging session (shows the project selection).
    std::function<void()> startSession;
    // Logs out again (the user has no project to log time to).
    std::function<void()> logOut;
};

// The login dialog's "Log In", on the session's event loop: checks the user name, disables the
// dialog, reads the server settings and shows the wait cursor; the login itself (once at the test
// installation, else through the login transport procedure) runs on the task runner, so the loop
// never waits for the network. Back on the loop it shows what the login came to and, once
// logged in, stores the login data, hides the dialog, shows the system message and starts the
// logging session or logs out again. Every message box and dialog answers through its callback.
//
// The person's answer to an upgrade offer decides what the login does next: the forced upgrade
// and a confirmed optional one end the program; a declined optional upgrade goes on with the
// login (on the task runner again, under the wait cursor).
class LoginFlow {
  public:
    using Done = std::function<void(LoginButtonOutcome)>;

    explicit LoginFlow(LoginFlowParts parts);
    LoginFlow(const LoginFlow&) = delete;
    LoginFlow& operator=(const LoginFlow&) = delete;

    // Presses the button. `done` runs on the loop once the step has ended: at once when nothing
    // happens, else after the last message has been answered.
    void OnLoginButton(const LoginDialogFields& fields, Done done);

    // A login is under way (from the press until `done`).
    bool running() const { return running_; }

  private:
    void runWork(std::function<LoginOutcome()> work);
    void showOutcome(const LoginOutcome& outcome);
    void answerUpgrade(const UpgradeOffer& offer, bool confirmed);
    void notLoggedIn(LoginButtonOutcome outcome);
    void loggedIn();
    void systemMessageClosed(bool shutdown);
    void startSessionOrLogOut();
    void end(LoginButtonOutcome outcome);

    LoginFlowParts p_;
    LoginDialogFields fields_;
    std::string userName_;
    Done done_;
    bool running_ = false;
    // Steps queued on the loop do nothing once this object has gone.
    StepLifetime lifetime_;
};

}  // namespace tx

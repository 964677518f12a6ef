#pragma once

#include <functional>
#include <string>

#include "foundation/config_store.h"
#include "foundation/logger.h"
#include "foundation/server_info.h"
#include "foundation/user_operation_sink.h"
#include "platform/secret_store.h"
#include "protocol/login_request.h"
#include "protocol/login_ui.h"

namespace tx {

// A user name longer than this makes the login button do nothing.
inline constexpr size_t kMaxUserNameChars = 64;

// The login dialog's fields when the button is pressed.
struct LoginDialogFields {
    std::string userName;
    std::string password;
    bool rememberPassword = false;
};

// What the login button works with besides the login request. The references must outlive
// the call.
struct LoginButtonServices {
    ConfigStore& config;
    SecretStore& secrets;
    const BuiltInServers& builtInServers;
    Logger& log;
    UserOperationSink& operations;
    LoginUi& ui;
    LoginRequest& login;
    // The product display name, for the captions of errors.
    std::string productName;
    // Whether the project list the login delivered has an active project.
    std::function<bool()> hasActiveProject;
    // Starts the logging session (shows the project selection).
    std::function<void()> startSession;
    // Logs out again (the user has no project to log time to).
    std::function<void()> logOut;
};

enum class LoginButtonOutcome {
    // The user name is too long: nothing happened.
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

// The number of characters (not bytes) of a UTF-8 text.
size_t CharacterCount(std::string_view text);

// The login dialog's "Log In": checks the user name, reads the server settings, logs in (once
// at the test installation, else through the login transport procedure), and on success stores
// the login data, shows the system message and starts the logging session.
LoginButtonOutcome OnLoginButton(const LoginDialogFields& fields, LoginButtonServices& services);

}  // namespace tx

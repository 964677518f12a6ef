#include "protocol/login_button.h"

#include "foundation/ascii_text.h"
#include "foundation/login_info.h"
#include "foundation/login_reply_config.h"
#include "foundation/utf8_sequence.h"
#include "protocol/login_messages.h"
#include "protocol/login_transport.h"

namespace tx {
namespace {

// Logs in once at the test installation, else through every server and transport.
int RunLogin(const ServerInfo& server, LoginButtonServices& services) {
    LoginRequest& login = services.login;
    const std::string current = login.target().address;
    if (IsTestInstallation(login.deployment(), current)) {
        return login.LogIn(current, server.variation);
    }
    const LoginAttempt attempt = [&login](const std::string& dispatcher, HttpVariation variation) {
        return login.LogIn(dispatcher, variation);
    };
    return RunLoginTransportProcedure(server.dispatchers, server.variation, attempt,
                                      services.operations, services.log)
        .result;
}

// Shows the system message that came with the login, after storing its new host. True when
// the message ends the client.
bool ShowSystemMessage(LoginButtonServices& services) {
    const SessionOptions& options = services.login.options();
    if (options.sysMessageBody.empty()) {
        return false;
    }
    StoreNewServerHost(services.config, options.newHost);
    const bool shutdown = options.sysMessageShutdown == 1;
    services.ui.showSystemMessage(options.sysMessageTitle, options.sysMessageBody,
                                  options.sysMessageShutdown);
    services.login.clearSystemMessage();
    if (shutdown) {
        services.ui.quitApplication();
    }
    return shutdown;
}

LoginButtonOutcome AfterLogin(const LoginDialogFields& fields, const std::string& userName,
                              LoginButtonServices& services) {
    const RequestTarget& target = services.login.target();
    services.log.trace("UserLogin Result", "Use MainServer: " + target.address + " (ValidateCert=" +
                                               (target.validateCertificate ? "1" : "0") + ")");
    SaveLoginInfo(services.config, services.secrets,
                  {userName, fields.rememberPassword, fields.password}, services.log);
    services.ui.hideDialog();
    if (ShowSystemMessage(services)) {
        return LoginButtonOutcome::LoggedInAndQuitting;
    }
    services.log.debugTrace("[ClientDlg]", std::string("p_DlgRecordActivity==NULL [") +
                                               (services.ui.taskDialogExists() ? "0" : "1") + "]");
    services.log.debugTrace("[ClientDlg]", std::string("p_DlgSelectProject==NULL [") +
                                               (services.ui.projectDialogExists() ? "0" : "1") +
                                               "]");
    if (services.hasActiveProject && services.hasActiveProject()) {
        if (services.startSession) {
            services.startSession();
        }
        return LoginButtonOutcome::SessionStarted;
    }
    services.ui.showMessage(login_text::kNoActiveProject,
                            services.productName + login_text::kErrorCaption, MessageIcon::Warning);
    if (services.logOut) {
        services.logOut();
    }
    return LoginButtonOutcome::NoActiveProject;
}

}  // namespace

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos += DecodeUtf8At(text, pos).length) {
        ++count;
    }
    return count;
}

LoginButtonOutcome OnLoginButton(const LoginDialogFields& fields, LoginButtonServices& services) {
    if (CharacterCount(fields.userName) > kMaxUserNameChars) {
        return LoginButtonOutcome::Ignored;
    }
    const std::string userName(Trim(fields.userName));
    if (userName.empty()) {
        services.ui.showMessage(login_text::kEnterUserName, "", MessageIcon::None);
        return LoginButtonOutcome::MissingUserName;
    }
    services.ui.setControlsEnabled(false);
    const ServerInfo server =
        ReadServerInfo(services.config, services.builtInServers, services.log);
    services.ui.setWaitCursor(true);
    services.login.setCredentials(userName, fields.password);
    services.login.setCertificateCheck(server.validateCertificate);
    const int result = RunLogin(server, services);
    services.ui.setWaitCursor(false);
    if (result == LoginRequest::kLoggedIn) {
        return AfterLogin(fields, userName, services);
    }
    if (result == LoginRequest::kNoUsableReply) {
        services.ui.showMessage(login_text::kCannotConnect, login_text::kLoginTitle,
                                MessageIcon::Warning);
    }
    services.ui.setControlsEnabled(true);
    services.ui.focusUserName();
    return result == LoginRequest::kNoUsableReply ? LoginButtonOutcome::NoConnection
                                                  : LoginButtonOutcome::Refused;
}

}  // namespace tx

#include "engine/login_flow.h"

#include <utility>

#include "engine/work_then_step.h"
#include "foundation/ascii_text.h"
#include "foundation/login_info.h"
#include "foundation/login_reply_config.h"
#include "foundation/utf8_sequence.h"
#include "protocol/login_messages.h"
#include "protocol/login_work.h"
#include "protocol/upgrade_check.h"

namespace tx {
namespace {

MessageBox WarningBox(std::string text, std::string caption) {
    return MessageBox{std::move(text), std::move(caption), BoxIcon::Warning, BoxButtons::Ok};
}

}  // namespace

size_t CharacterCount(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos += DecodeUtf8At(text, pos).length) {
        ++count;
    }
    return count;
}

LoginFlow::LoginFlow(LoginFlowParts parts) : p_(std::move(parts)) {}

void LoginFlow::OnLoginButton(const LoginDialogFields& fields, Done done) {
    if (running_ || CharacterCount(fields.userName) > kMaxUserNameChars) {
        if (done) {
            done(LoginButtonOutcome::Ignored);
        }
        return;
    }
    running_ = true;
    done_ = std::move(done);
    fields_ = fields;
    userName_ = std::string(Trim(fields.userName));
    if (userName_.empty()) {
        p_.ui.showMessageBox(
            MessageBox{login_text::kEnterUserName, "", BoxIcon::None, BoxButtons::Ok},
            [this](BoxAnswer) { end(LoginButtonOutcome::MissingUserName); });
        return;
    }
    p_.dialog.setControlsEnabled(false);
    const ServerInfo server = ReadServerInfo(p_.config, p_.builtInServers, p_.log);
    p_.dialog.setWaitCursor(true);
    p_.login.setCredentials(userName_, fields.password);
    p_.login.setCertificateCheck(server.validateCertificate);
    runWork([login = &p_.login, server, operations = &p_.operations, log = &p_.log] {
        return RunLoginWork(*login, server, *operations, *log);
    });
}

// The work blocks on the network, so it runs on the task runner; the step goes on on the loop.
void LoginFlow::runWork(std::function<LoginOutcome()> work) {
    RunWorkThenStep(p_.tasks, p_.loop, std::move(work),
                    lifetime_.guard([this](const LoginOutcome& outcome) { showOutcome(outcome); }));
}

void LoginFlow::showOutcome(const LoginOutcome& outcome) {
    p_.dialog.setWaitCursor(false);
    if (outcome.upgrade) {
        const UpgradeOffer offer = *outcome.upgrade;
        p_.ui.showUpgradeDialog(offer.forced, offer.version, offer.address,
                                [this, offer](bool confirmed) { answerUpgrade(offer, confirmed); });
        return;
    }
    if (outcome.message) {
        const LoginMessage& message = *outcome.message;
        const bool quit = outcome.quit;
        p_.ui.showMessageBox(
            MessageBox{message.text, message.caption,
                       message.warning ? BoxIcon::Warning : BoxIcon::None, BoxButtons::Ok},
            [this, quit](BoxAnswer) {
                if (quit) {
                    p_.ui.quitApplication();
                }
                notLoggedIn(LoginButtonOutcome::Refused);
            });
        return;
    }
    if (outcome.result == LoginRequest::kLoggedIn) {
        loggedIn();
        return;
    }
    if (outcome.result == LoginRequest::kNoUsableReply) {
        p_.ui.showMessageBox(WarningBox(login_text::kCannotConnect, login_text::kLoginTitle),
                             [this](BoxAnswer) { notLoggedIn(LoginButtonOutcome::NoConnection); });
        return;
    }
    notLoggedIn(LoginButtonOutcome::Refused);
}

void LoginFlow::answerUpgrade(const UpgradeOffer& offer, bool confirmed) {
    const UpgradeDecision decision = DecideUpgrade(offer, confirmed);
    if (decision.openAddress) {
        p_.ui.openInBrowser(offer.address);
    } else if (confirmed) {
        p_.log.trace("[LogIn]", "Upgrade address not opened: not an http or https address");
    }
    if (decision.quit) {
        p_.ui.quitApplication();
        notLoggedIn(LoginButtonOutcome::Refused);
        return;
    }
    // Declined: the login goes on with the reply that made the offer.
    p_.dialog.setWaitCursor(true);
    runWork([login = &p_.login] { return login->acceptOffer(); });
}

void LoginFlow::notLoggedIn(LoginButtonOutcome outcome) {
    p_.dialog.setControlsEnabled(true);
    p_.dialog.focusUserName();
    end(outcome);
}

void LoginFlow::loggedIn() {
    const RequestTarget& target = p_.login.target();
    p_.log.trace("UserLogin Result", "Use MainServer: " + target.address + " (ValidateCert=" +
                                         (target.validateCertificate ? "1" : "0") + ")");
    SaveLoginInfo(p_.config, p_.secrets, {userName_, fields_.rememberPassword, fields_.password},
                  p_.log);
    p_.dialog.hideDialog();
    const SessionOptions& options = p_.login.options();
    if (options.sysMessageBody.empty()) {
        startSessionOrLogOut();
        return;
    }
    StoreNewServerHost(p_.config, options.newHost);
    const bool shutdown = options.sysMessageShutdown == 1;
    p_.ui.showSystemMessage(options.sysMessageTitle, options.sysMessageBody,
                            options.sysMessageShutdown,
                            [this, shutdown] { systemMessageClosed(shutdown); });
}

void LoginFlow::systemMessageClosed(bool shutdown) {
    p_.login.clearSystemMessage();
    if (shutdown) {
        p_.ui.quitApplication();
        end(LoginButtonOutcome::LoggedInAndQuitting);
        return;
    }
    startSessionOrLogOut();
}

void LoginFlow::startSessionOrLogOut() {
    p_.log.debugTrace("[ClientDlg]", std::string("p_DlgRecordActivity==NULL [") +
                                         (p_.dialog.taskDialogExists() ? "0" : "1") + "]");
    p_.log.debugTrace("[ClientDlg]", std::string("p_DlgSelectProject==NULL [") +
                                         (p_.dialog.projectDialogExists() ? "0" : "1") + "]");
    if (p_.hasActiveProject && p_.hasActiveProject()) {
        if (p_.startSession) {
            p_.startSession();
        }
        end(LoginButtonOutcome::SessionStarted);
        return;
    }
    p_.ui.showMessageBox(
        WarningBox(login_text::kNoActiveProject, p_.productName + login_text::kErrorCaption),
        [this](BoxAnswer) {
            if (p_.logOut) {
                p_.logOut();
            }
            end(LoginButtonOutcome::NoActiveProject);
        });
}

void LoginFlow::end(LoginButtonOutcome outcome) {
    running_ = false;
    if (Done done = std::exchange(done_, nullptr)) {
        done(outcome);
    }
}

}  // namespace tx

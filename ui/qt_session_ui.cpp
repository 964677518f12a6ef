#include "ui/qt_session_ui.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

#include "engine/client_assembly.h"
#include "engine/ctray.h"
#include "foundation/client_startup.h"
#include "foundation/logger.h"
#include "protocol/client_version.h"
#include "ui/controls/message_box.h"
#include "ui/controls/object_names.h"
#include "ui/login/c_client_dlg.h"
#include "ui/project/c_record_activity.h"
#include "ui/project/c_select_project_dlg.h"
#include "ui/reminders/idle_check_window.h"
#include "ui/tray/tray_presenter.h"

namespace tx {
namespace {

bool IsWebAddress(const QUrl& url) {
    return url.isValid() &&
           (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

}  // namespace

QtSessionUi::QtSessionUi(EventLoop& loop, ClientState& state, SecretStore& secrets,
                         TaskRunner& tasks)
    : loop_(loop), state_(state), secrets_(secrets), tasks_(tasks) {}

QtSessionUi::~QtSessionUi() = default;

void QtSessionUi::attach(ClientAssembly& client) {
    context_.emplace(UiContext{loop_, state_, secrets_, client, tasks_, *this});
    login_ = std::make_unique<CClientDlg>(*context_, *this);
    tray_ = std::make_unique<TrayPresenter>(*context_, *login_);
    idleCheck_ = std::make_unique<IdleCheckWindow>(
        loop_, [this] { return owner(); },
        [this](const std::string& typed) {
            if (CTray* tray = context_->client.tray()) {
                tray->confirmIdleCheck(typed);
            }
        });
}

UiContext& QtSessionUi::context() {
    return *context_;
}

CClientDlg& QtSessionUi::loginDialog() {
    return *login_;
}

TrayPresenter& QtSessionUi::trayPresenter() {
    return *tray_;
}

QWidget* QtSessionUi::owner() {
    return login_.get();
}

void QtSessionUi::showStatusNotice(const std::string& text, int kind) {
    tray_->showStatusNotice(text, kind);
}

void QtSessionUi::showStatusWindow() {
    tray_->showStatusWindow();
}

void QtSessionUi::closeStatusWindow() {
    tray_->closeStatusWindow();
}

void QtSessionUi::updateTray(const TrayState& state) {
    tray_->update(state);
}

void QtSessionUi::recreateTrayIconIfGone() {
    tray_->recreateIfGone();
}

// The time widget comes with its own window; until then the status strip shows the session.
void QtSessionUi::openTimeWidget() {
    tray_->showStatusWindow();
}

void QtSessionUi::refreshTimeWidget() {}

void QtSessionUi::openProjectDialog(int refreshCode) {
    OpenProjectDialog(*context_, *login_, project_, refreshCode);
}

void QtSessionUi::openTaskDialog(bool refresh) {
    OpenTaskDialog(*context_, *login_, task_, refresh);
}

void QtSessionUi::closeTaskDialog() {
    if (task_) {
        task_->finish();
    }
}

// The suspend reminder: resume, or keep the session suspended.
void QtSessionUi::openSuspendReminder(const std::string& suspendedSince) {
    if (suspendReminder_) {
        suspendReminder_->raise();
        return;
    }
    const MessageBox box{state_.settings.productName + " has been suspended since " +
                             suspendedSince + ".\n\nDo you want to resume it?",
                         state_.settings.productName, BoxIcon::Information, BoxButtons::YesNo};
    suspendReminder_ = OpenMessageBox(owner(), box, loop_, [this](BoxAnswer answer) {
        CTray* tray = context_->client.tray();
        if (answer == BoxAnswer::Yes && tray != nullptr && tray->suspended()) {
            tray->DoResume(true);
        }
    });
    suspendReminder_->setWindowFlag(Qt::WindowStaysOnTopHint);
    suspendReminder_->show();
}

void QtSessionUi::closeSuspendWindows() {
    tray_->closeSuspendWindows();
    if (suspendReminder_) {
        suspendReminder_->close();
    }
}

// "Welcome Back": Yes opens the offline-time page; an open window keeps its period.
void QtSessionUi::openOfflineTimeWindow(const OfflineTimePrompt& prompt) {
    if (offlineTime_) {
        offlineTime_->raise();
        return;
    }
    const MessageBox box{prompt.text, "Offline Time", BoxIcon::Information, BoxButtons::YesNo};
    offlineTime_ =
        OpenMessageBox(owner(), box, loop_, [this, address = prompt.address](BoxAnswer answer) {
            if (answer == BoxAnswer::Yes) {
                openInBrowser(address);
            }
            state_.logs->debugTrace("[ShowOfflineTimeDlg]", "DELETE OFFLINE DIALOG");
        });
    offlineTime_->setWindowFlag(Qt::WindowStaysOnTopHint);
    offlineTime_->show();
}

IdleCheckView& QtSessionUi::idleCheckView() {
    return *idleCheck_;
}

void QtSessionUi::showSystemMessage(const std::string& title, const std::string& body, int shutdown,
                                    std::function<void()> onClosed) {
    const std::string shown =
        title.empty() ? "System Message from " + state_.settings.productName : title;
    const MessageBox box{shown + "\n\n" + body, "Tembrix Client - System Message",
                         shutdown == 1 ? BoxIcon::Error : BoxIcon::Information, BoxButtons::Ok};
    OpenMessageBox(owner(), box, loop_, [onClosed = std::move(onClosed)](BoxAnswer) {
        if (onClosed) {
            onClosed();
        }
    });
}

void QtSessionUi::showMessageBox(const MessageBox& box, std::function<void(BoxAnswer)> onAnswer) {
    OpenMessageBox(owner(), box, loop_, std::move(onAnswer));
}

// The notification window comes with its own piece of work; until then every slot is
// submitted as the console client does.
void QtSessionUi::showScreenshotNotification(const SlotValues&,
                                             std::function<void(bool submit)> decided) {
    loop_.post([decided = std::move(decided)] { decided(true); });
}

void QtSessionUi::closeScreenshotNotification() {}

void QtSessionUi::playSound(const std::string&, std::function<void()> played) {
    if (played) {
        loop_.post(std::move(played));
    }
}

void QtSessionUi::openInBrowser(const std::string& address) {
    const QUrl url(Q(address), QUrl::StrictMode);
    if (!IsWebAddress(url)) {
        state_.logs->main("[OpenInBrowser]", "Not a web address; not opened");
        return;
    }
    QDesktopServices::openUrl(url);
}

void QtSessionUi::showUpgradeDialog(bool forced, const std::string& version,
                                    const std::string& address,
                                    std::function<void(bool upgrade)> onAnswer) {
    const std::string product = state_.settings.productName;
    const std::string text =
        forced ? " A new version of " + product +
                     " is available\nDue to the importance of the new version, you have to "
                     "upgrade the client.\n\nYour version: " +
                     kClientBuild + "\nNew version: " + version +
                     "\n\nPlease go to the following URL to download and install the new "
                     "version.\n" +
                     address
               : "A new version of " + product + " is available\n\nYour version: " + kClientBuild +
                     "\nNew version: " + version +
                     "\n\nYou are recommended to do the upgrade.\nPlease go to the following "
                     "URL to download and install the new version.\n" +
                     address + "\n\nUpgrade now?";
    const MessageBox box{text, "Client Upgrade", BoxIcon::Information,
                         forced ? BoxButtons::Ok : BoxButtons::YesNo};
    OpenMessageBox(owner(), box, loop_, [forced, onAnswer = std::move(onAnswer)](BoxAnswer a) {
        if (onAnswer) {
            onAnswer(forced || a == BoxAnswer::Yes);
        }
    });
}

void QtSessionUi::openFile(const std::string& path) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(Q(path)));
}

void QtSessionUi::quitApplication() {
    loop_.quit();
}

}  // namespace tx

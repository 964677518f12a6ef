#pragma once

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/session_ui.h"
#include "ui/open_windows.h"
#include "ui/project/c_record_activity.h"
#include "ui/project/c_select_project_dlg.h"
#include "ui/ui_context.h"

class QMessageBox;
class QWidget;

namespace tx {

class CClientDlg;
class IdleCheckWindow;
class TrayPresenter;

// The session's windows: every call of the session lands here and goes to the window it is
// about, each window existing at most once. The login dialog is the root of all windows and
// lives for the whole process; the others are its children, forgotten when they close.
class QtSessionUi final : public SessionUi, public OpenWindows {
  public:
    QtSessionUi(EventLoop& loop, ClientState& state, SecretStore& secrets, TaskRunner& tasks);
    ~QtSessionUi() override;
    QtSessionUi(const QtSessionUi&) = delete;
    QtSessionUi& operator=(const QtSessionUi&) = delete;

    // The client the windows show; called once, before any window opens. Creates the login
    // dialog and the tray's watch for a tray host.
    void attach(ClientAssembly& client);
    UiContext& context();
    CClientDlg& loginDialog();
    TrayPresenter& trayPresenter();
    // The open project selection and task dialog; null when closed.
    CSelectProjectDlg* projectDialog() const { return project_; }
    CRecordActivity* taskDialog() const { return task_; }

    // SessionUi
    void showStatusNotice(const std::string& text, int kind) override;
    void showStatusWindow() override;
    void closeStatusWindow() override;
    void updateTray(const TrayState& state) override;
    void recreateTrayIconIfGone() override;
    void openTimeWidget() override;
    void refreshTimeWidget() override;
    void openProjectDialog(int refreshCode) override;
    void openTaskDialog(bool refresh) override;
    void closeTaskDialog() override;
    void openSuspendReminder(const std::string& suspendedSince) override;
    void closeSuspendWindows() override;
    void openOfflineTimeWindow(const OfflineTimePrompt& prompt) override;
    IdleCheckView& idleCheckView() override;
    void showSystemMessage(const std::string& title, const std::string& body, int shutdown,
                           std::function<void()> onClosed) override;
    void showMessageBox(const MessageBox& box, std::function<void(BoxAnswer)> onAnswer) override;
    void showScreenshotNotification(const SlotValues& slot,
                                    std::function<void(bool submit)> decided) override;
    void closeScreenshotNotification() override;
    void playSound(const std::string& fileName, std::function<void()> played) override;
    void openInBrowser(const std::string& address) override;
    void showUpgradeDialog(bool forced, const std::string& version, const std::string& address,
                           std::function<void(bool upgrade)> onAnswer) override;
    void openFile(const std::string& path) override;
    void quitApplication() override;

    // OpenWindows
    bool taskDialogOpen() const override { return task_ != nullptr; }
    bool projectDialogOpen() const override { return project_ != nullptr; }

  private:
    QWidget* owner();

    EventLoop& loop_;
    ClientState& state_;
    SecretStore& secrets_;
    TaskRunner& tasks_;
    std::optional<UiContext> context_;
    std::unique_ptr<CClientDlg> login_;
    std::unique_ptr<TrayPresenter> tray_;
    std::unique_ptr<IdleCheckWindow> idleCheck_;
    QPointer<CSelectProjectDlg> project_;
    QPointer<CRecordActivity> task_;
    QPointer<QMessageBox> suspendReminder_;
    QPointer<QMessageBox> offlineTime_;
};

}  // namespace tx

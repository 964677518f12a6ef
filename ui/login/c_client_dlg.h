#pragma once

#include <QDialog>
#include <string>

#include "engine/login_dialog_view.h"
#include "engine/login_flow.h"
#include "foundation/login_info.h"
#include "foundation/server_info.h"
#include "ui/controls/wait_cursor.h"
#include "ui/open_windows.h"
#include "ui/ui_context.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tx {

// The login dialog (dialog 102), the root window of the program: it lives for the whole process
// and hides once logged in. "Log In" runs the login flow, whose network work goes to the task
// runner; Cancel and closing the window end the program. Constructing it reads only the stored
// login name; the Secret Service is asked off the GUI thread, and no request runs before it shows.
class CClientDlg final : public QDialog, public LoginDialogView {
    Q_OBJECT

  public:
    CClientDlg(UiContext& context, const OpenWindows& windows);
    ~CClientDlg() override;

    // LoginDialogView
    void setControlsEnabled(bool enabled) override;
    void setWaitCursor(bool on) override;
    void hideDialog() override;
    void focusUserName() override;
    bool taskDialogExists() const override { return windows_.taskDialogOpen(); }
    bool projectDialogExists() const override { return windows_.projectDialogOpen(); }

    void reject() override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    void fillFromStoredLogin();
    void showStoredLogin(const LoginInfo& stored);
    void secretsAsked(bool available, const std::string& userName, const std::string& password);
    void offerRememberPassword();
    void logIn();
    void openPasswordRetrieval();
    // After the login: the session is assembled and the project selection opens.
    void startSession();
    // Logged in without an active project: the logout request, then the program ends.
    void logOut();

    UiContext& context_;
    const OpenWindows& windows_;
    const BuiltInServers builtInServers_;
    QLineEdit* userName_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* remember_ = nullptr;
    QPushButton* logInButton_ = nullptr;
    WaitCursor waitCursor_;
    // Until the worker has asked, a Secret Service is taken to be there.
    bool secretsAvailable_ = true;
    // The name and password of the login under way, for the session it starts.
    std::string loginUser_;
    std::string loginPassword_;
    LoginFlow flow_;
};

}  // namespace tx

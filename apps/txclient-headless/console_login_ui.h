#pragma once

#include <string>

#include "apps/txclient-headless/console_lines.h"
#include "engine/login_dialog_view.h"
#include "foundation/client_startup.h"
#include "protocol/projects_ui.h"

namespace tx {

// The login dialog without a window, and the project and task requests and the start-up
// speaking through console lines. The dialog has no controls to change and no other dialogs.
class ConsoleLoginUi final : public LoginDialogView, public ProjectsUi, public StartupUi {
  public:
    explicit ConsoleLoginUi(ConsoleLines& console) : console_(console) {}

    // LoginDialogView
    void setControlsEnabled(bool) override {}
    void setWaitCursor(bool) override {}
    void hideDialog() override {}
    void focusUserName() override {}
    bool taskDialogExists() const override { return false; }
    bool projectDialogExists() const override { return false; }

    // ProjectsUi
    void showWarning(const std::string& text, const std::string& title) override;

    // StartupUi
    void showMessage(const std::string& text) override;

  private:
    ConsoleLines& console_;
};

}  // namespace tx

#pragma once

#include "engine/login_dialog_view.h"

namespace tx {

// The login dialog without a window: there are no controls to change and no other dialogs; what
// the login shows goes through the console session UI.
class ConsoleLoginDialog final : public LoginDialogView {
  public:
    void setControlsEnabled(bool) override {}
    void setWaitCursor(bool) override {}
    void hideDialog() override {}
    void focusUserName() override {}
    bool taskDialogExists() const override { return false; }
    bool projectDialogExists() const override { return false; }
};

}  // namespace tx

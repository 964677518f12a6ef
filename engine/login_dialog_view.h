#pragma once

namespace tx {

// The login dialog's own controls as the login button's step changes them. Every call comes on
// the session's event loop.
class LoginDialogView {
  public:
    virtual ~LoginDialogView() = default;

    // The dialog's controls while a login runs (disabled) and after a failed one (enabled).
    virtual void setControlsEnabled(bool enabled) = 0;
    virtual void setWaitCursor(bool on) = 0;
    virtual void hideDialog() = 0;
    virtual void focusUserName() = 0;
    // Whether the task dialog and the project selection have been created yet.
    virtual bool taskDialogExists() const = 0;
    virtual bool projectDialogExists() const = 0;
};

}  // namespace tx

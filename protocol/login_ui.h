#pragma once

#include <string>

namespace tx {

enum class MessageIcon { None, Warning };

// What the login shows the user and asks of the login dialog. The user interface implements it;
// every call happens on the GUI thread and the dialogs are modal.
class LoginUi {
  public:
    virtual ~LoginUi() = default;

    // A message box with an OK button. An empty title leaves the default caption.
    virtual void showMessage(const std::string& text, const std::string& title,
                             MessageIcon icon) = 0;
    // The forced and the optional upgrade dialogs with the version the service offers and the
    // upgrade address; true when the user confirmed the upgrade.
    virtual bool showForcedUpgrade(const std::string& newVersion,
                                   const std::string& upgradeUrl) = 0;
    virtual bool showOptionalUpgrade(const std::string& newVersion,
                                     const std::string& upgradeUrl) = 0;
    // Opens an http or https address in the default browser.
    virtual void openInBrowser(const std::string& address) = 0;
    // The service's system message; returns when the user has closed it.
    virtual void showSystemMessage(const std::string& title, const std::string& body,
                                   int shutdown) = 0;
    // Posts the quit message: the program ends once control returns to its event loop.
    virtual void quitApplication() = 0;

    // The login dialog while a login runs and after it.
    virtual void setControlsEnabled(bool enabled) = 0;
    virtual void setWaitCursor(bool on) = 0;
    virtual void hideDialog() = 0;
    virtual void focusUserName() = 0;
    // Whether the task dialog and the project selection have been created yet.
    virtual bool taskDialogExists() const = 0;
    virtual bool projectDialogExists() const = 0;
};

}  // namespace tx

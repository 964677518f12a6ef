#pragma once

#include <string>

#include "apps/txclient-headless/console_lines.h"
#include "protocol/login_ui.h"

namespace tx {

// The login speaks through this: each message a line on the console. Upgrades are never
// confirmed (the headless client does not install).
class ConsoleLoginUi final : public LoginUi {
  public:
    explicit ConsoleLoginUi(ConsoleLines& console) : console_(console) {}

    // LoginUi
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    bool showForcedUpgrade(const std::string& newVersion, const std::string& upgradeUrl) override;
    bool showOptionalUpgrade(const std::string& newVersion, const std::string& upgradeUrl) override;
    void openInBrowser(const std::string& address) override;
    void showSystemMessage(const std::string& title, const std::string& body,
                           int shutdown) override;
    void quitApplication() override { quitRequested_ = true; }
    void setControlsEnabled(bool) override {}
    void setWaitCursor(bool) override {}
    void hideDialog() override {}
    void focusUserName() override {}
    bool taskDialogExists() const override { return false; }
    bool projectDialogExists() const override { return false; }

    // The login asked for the program to end.
    bool quitRequested() const { return quitRequested_; }

  private:
    ConsoleLines& console_;
    bool quitRequested_ = false;
};

}  // namespace tx

#pragma once

#include <string>
#include <vector>

#include "protocol/login_ui.h"

namespace tx::test {

// Keeps what the login showed and answers the dialogs as told.
class RecordingLoginUi final : public LoginUi {
  public:
    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override {
        messages.push_back({text, title, icon});
    }
    bool showForcedUpgrade(const std::string& version, const std::string& url) override {
        events.push_back("forced " + version + " " + url);
        return confirmUpgrade;
    }
    bool showOptionalUpgrade(const std::string& version, const std::string& url) override {
        events.push_back("optional " + version + " " + url);
        return confirmUpgrade;
    }
    void openInBrowser(const std::string& address) override { opened.push_back(address); }
    void showSystemMessage(const std::string& title, const std::string& body,
                           int shutdown) override {
        events.push_back("sysmessage " + title + "|" + body + "|" + std::to_string(shutdown));
    }
    void quitApplication() override { ++quits; }
    void setControlsEnabled(bool enabled) override {
        events.push_back(enabled ? "enable" : "disable");
    }
    void setWaitCursor(bool on) override { events.push_back(on ? "wait" : "arrow"); }
    void hideDialog() override { events.push_back("hide"); }
    void focusUserName() override { events.push_back("focus"); }
    bool taskDialogExists() const override { return false; }
    bool projectDialogExists() const override { return true; }

    struct Message {
        std::string text;
        std::string title;
        MessageIcon icon;
    };
    std::vector<Message> messages;
    std::vector<std::string> events;
    std::vector<std::string> opened;
    bool confirmUpgrade = false;
    int quits = 0;
};

}  // namespace tx::test

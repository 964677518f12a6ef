#pragma once

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/session_ui.h"
#include "tests/support/recording_idle_check_view.h"

namespace tx::test {

// A message box as the user saw it: its text and its title.
struct ShownMessage {
    std::string text;
    std::string title;
    friend bool operator==(const ShownMessage&, const ShownMessage&) = default;
};

// Keeps every call of the session as one line ("openProjectDialog 100078") and holds the
// callbacks of open message boxes and system messages until the test answers them.
class RecordingSessionUi final : public SessionUi {
  public:
    void showStatusNotice(const std::string& text, int kind) override {
        add("statusNotice " + std::to_string(kind) + " " + text);
    }
    void showStatusWindow() override { add("showStatusWindow"); }
    void closeStatusWindow() override { add("closeStatusWindow"); }
    void updateTray(const TrayState& state) override {
        tray = state;
        add(std::string("updateTray") + (state.suspended ? " suspended" : "") +
            (state.terminating ? " terminating" : ""));
    }
    void recreateTrayIconIfGone() override { ++trayIconChecks; }
    void openTimeWidget() override { add("openTimeWidget"); }
    void refreshTimeWidget() override { ++timeWidgetRefreshes; }
    void openProjectDialog(int refreshCode) override {
        add("openProjectDialog " + std::to_string(refreshCode));
    }
    void openTaskDialog(bool refresh) override {
        add(std::string("openTaskDialog") + (refresh ? " refresh" : ""));
    }
    void closeTaskDialog() override { add("closeTaskDialog"); }
    void openSuspendReminder(const std::string& since) override {
        add("openSuspendReminder " + since);
    }
    void closeSuspendWindows() override { add("closeSuspendWindows"); }
    void openOfflineTimeWindow(const OfflineTimePrompt& prompt) override {
        add("offlineTimeWindow " + std::to_string(prompt.start) + "-" + std::to_string(prompt.end));
        offlinePrompt = prompt;
    }
    IdleCheckView& idleCheckView() override { return idleView; }
    void showSystemMessage(const std::string& title, const std::string& body, int shutdown,
                           std::function<void()> onClosed) override {
        add("systemMessage " + title + "|" + body + "|" + std::to_string(shutdown));
        pendingClose = std::move(onClosed);
    }
    void showMessageBox(const MessageBox& box, std::function<void(BoxAnswer)> onAnswer) override {
        add("messageBox " + box.caption + "|" + box.text);
        boxes.push_back(box);
        pendingAnswer = std::move(onAnswer);
    }
    void showScreenshotNotification(const SlotValues& slot,
                                    std::function<void(bool)> decided) override {
        add("screenshotNotification " + std::to_string(slot.logTime));
        pendingDecision = std::move(decided);
    }
    void closeScreenshotNotification() override {
        add("closeScreenshotNotification");
        pendingDecision = nullptr;
    }
    void playSound(const std::string& fileName, std::function<void()> played) override {
        add("playSound " + fileName);
        played();
    }
    void openInBrowser(const std::string& address) override { add("openInBrowser " + address); }
    void showUpgradeDialog(bool forced, const std::string& version, const std::string& address,
                           std::function<void(bool)> onAnswer) override {
        add(std::string(forced ? "forcedUpgrade " : "optionalUpgrade ") + version + " " + address);
        pendingUpgrade = std::move(onAnswer);
    }
    void openFile(const std::string& path) override { add("openFile " + path); }
    void quitApplication() override {
        add("quit");
        quitRequested = true;
    }

    // Closes the open message box with `answer`.
    void answer(BoxAnswer answer) {
        auto callback = std::exchange(pendingAnswer, nullptr);
        if (callback) {
            callback(answer);
        }
    }
    // Answers the open upgrade dialog: true to upgrade.
    void answerUpgrade(bool upgrade) {
        auto callback = std::exchange(pendingUpgrade, nullptr);
        if (callback) {
            callback(upgrade);
        }
    }
    // Closes the open system message.
    void closeSystemMessage() {
        auto callback = std::exchange(pendingClose, nullptr);
        if (callback) {
            callback();
        }
    }
    // Submits (true) or discards (false) the open screenshot notification.
    void decide(bool submit) {
        auto callback = std::exchange(pendingDecision, nullptr);
        if (callback) {
            callback(submit);
        }
    }
    // The lines since the last call, so a test can look at one step at a time.
    std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }

    // The text and caption of every message box shown, in order.
    std::vector<ShownMessage> shownBoxes() const {
        std::vector<ShownMessage> shown;
        for (const MessageBox& box : boxes) {
            shown.push_back({box.text, box.caption});
        }
        return shown;
    }

    std::vector<std::string> calls;
    // Every message box shown, in order.
    std::vector<MessageBox> boxes;
    TrayState tray;
    int timeWidgetRefreshes = 0;
    int trayIconChecks = 0;
    std::optional<OfflineTimePrompt> offlinePrompt;
    RecordingIdleCheckView idleView;
    bool quitRequested = false;
    std::function<void(BoxAnswer)> pendingAnswer;
    std::function<void()> pendingClose;
    std::function<void(bool)> pendingUpgrade;
    std::function<void(bool)> pendingDecision;

  private:
    void add(std::string line) { calls.push_back(std::move(line)); }
};

}  // namespace tx::test

#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include "apps/txclient-headless/console_lines.h"
#include "engine/idle_check_view.h"
#include "engine/session_ui.h"

namespace tx {

// The session's windows as lines on a console: every call prints one line that starts with what
// happened. Nothing waits for the person: message boxes are answered with OK (or No when they
// ask a question), upgrades are never chosen (the client does not install), screenshots are
// submitted at once, and what the person may answer later (the idle check's code, its question)
// is kept for the console's commands.
class ConsoleSessionUi final : public SessionUi, public IdleCheckView {
  public:
    // `quit` ends the program's loop.
    ConsoleSessionUi(ConsoleLines& console, std::function<void()> quit)
        : console_(console), quit_(std::move(quit)) {}

    // The idle check's question waiting for "yes" or "no"; false when none waits.
    bool answerQuestion(bool yes);

    // SessionUi
    void showStatusNotice(const std::string& text, int kind) override;
    void showStatusWindow() override {}
    void closeStatusWindow() override {}
    void updateTray(const TrayState& state) override;
    void recreateTrayIconIfGone() override {}
    void openTimeWidget() override {}
    void refreshTimeWidget() override {}
    void openProjectDialog(int refreshCode) override;
    void openTaskDialog(bool refresh) override;
    void closeTaskDialog() override {}
    void openSuspendReminder(const std::string& suspendedSince) override;
    void closeSuspendWindows() override {}
    void openOfflineTimeWindow(const OfflineTimePrompt& prompt) override;
    IdleCheckView& idleCheckView() override { return *this; }
    void showSystemMessage(const std::string& title, const std::string& body, int shutdown,
                           std::function<void()> onClosed) override;
    void showMessageBox(const MessageBox& box, std::function<void(BoxAnswer)> onAnswer) override;
    void showScreenshotNotification(const SlotValues& slot,
                                    std::function<void(bool submit)> decided) override;
    void closeScreenshotNotification() override {}
    void playSound(const std::string& fileName, std::function<void()> played) override;
    void openInBrowser(const std::string& address) override;
    void showUpgradeDialog(bool forced, const std::string& version, const std::string& address,
                           std::function<void(bool upgrade)> onAnswer) override;
    void openFile(const std::string& path) override;
    void quitApplication() override;

    // IdleCheckView
    void open(const IdleCheckWindowContent& content) override;
    void bringToFront() override {}
    void showStatus(IdleCheckStatusStyle style, const std::string& text) override;
    void showWarning(const std::string& caption, const std::string& text) override;
    void askYesNo(const std::string& caption, const std::string& text,
                  std::function<void(bool yes)> answer) override;
    void close() override;

  private:
    ConsoleLines& console_;
    std::function<void()> quit_;
    std::mutex mutex_;
    std::function<void(bool)> question_;
    std::optional<IdleCheckStatusStyle> statusStyle_;
};

}  // namespace tx

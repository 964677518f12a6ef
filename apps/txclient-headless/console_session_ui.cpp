#include "apps/txclient-headless/console_session_ui.h"

#include "engine/offline_time_prompt.h"
#include "queue/slot_values.h"

namespace tx {

bool ConsoleSessionUi::answerQuestion(bool yes) {
    std::function<void(bool)> answer;
    {
        std::lock_guard lock(mutex_);
        answer = std::exchange(question_, nullptr);
    }
    if (!answer) {
        return false;
    }
    answer(yes);
    return true;
}

void ConsoleSessionUi::showStatusNotice(const std::string& text, int) {
    console_.say("notice: " + text);
}

void ConsoleSessionUi::updateTray(const TrayState& state) {
    console_.say(std::string("state: ") + (state.terminating ? "ending"
                                           : state.suspended ? "suspended"
                                                             : "logging"));
}

void ConsoleSessionUi::openProjectDialog(int refreshCode) {
    console_.say("project: the project must be chosen again (code " + std::to_string(refreshCode) +
                 "); log out and start with another --project");
}

void ConsoleSessionUi::openTaskDialog(bool) {
    console_.say("task: the task dialog was asked for; the task stays as chosen");
}

void ConsoleSessionUi::openSuspendReminder(const std::string& suspendedSince) {
    console_.say("reminder: logging has been suspended since " + suspendedSince +
                 "; type \"resume\" to go on");
}

// The address carries a web page token: only the period is printed.
void ConsoleSessionUi::openOfflineTimeWindow(const OfflineTimePrompt& prompt) {
    console_.say("offline time: " + prompt.text);
}

void ConsoleSessionUi::showSystemMessage(const std::string& title, const std::string& body,
                                         int shutdown, std::function<void()> onClosed) {
    console_.say("system message: " + title + ": " + body +
                 (shutdown == 1 ? " (the client ends)" : ""));
    if (onClosed) {
        onClosed();
    }
}

void ConsoleSessionUi::showMessageBox(const MessageBox& box,
                                      std::function<void(BoxAnswer)> onAnswer) {
    console_.say("message: " + (box.caption.empty() ? std::string() : box.caption + ": ") +
                 box.text);
    if (onAnswer) {
        onAnswer(box.buttons == BoxButtons::YesNo ? BoxAnswer::No : BoxAnswer::Ok);
    }
}

void ConsoleSessionUi::showScreenshotNotification(const SlotValues& slot,
                                                  std::function<void(bool submit)> decided) {
    console_.say("screenshot: slot " + std::to_string(slot.logTime) + " submitted");
    if (decided) {
        decided(true);
    }
}

void ConsoleSessionUi::playSound(const std::string&, std::function<void()> played) {
    if (played) {
        played();
    }
}

void ConsoleSessionUi::openInBrowser(const std::string&) {
    console_.say("browser: a page of the service was asked for (not opened without a desktop)");
}

void ConsoleSessionUi::showUpgradeDialog(bool forced, const std::string& version,
                                         const std::string&,
                                         std::function<void(bool upgrade)> onAnswer) {
    console_.say("upgrade: version " + version +
                 (forced ? " is required; install it to go on" : " is available"));
    if (onAnswer) {
        onAnswer(false);
    }
}

void ConsoleSessionUi::openFile(const std::string& path) {
    console_.say("file: " + path + " (not opened without a desktop)");
}

void ConsoleSessionUi::quitApplication() {
    console_.say("quit");
    if (quit_) {
        quit_();
    }
}

void ConsoleSessionUi::open(const IdleCheckWindowContent& content) {
    console_.say(
        "idle check: " + content.message +
        (content.captcha ? " Type \"confirm " + content.code + "\"." : " Type \"confirm\"."));
}

// The count-down changes its text every second: only a change of style is printed.
void ConsoleSessionUi::showStatus(IdleCheckStatusStyle style, const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        if (statusStyle_ == style) {
            return;
        }
        statusStyle_ = style;
    }
    console_.say("idle check: " + text);
}

void ConsoleSessionUi::showWarning(const std::string& caption, const std::string& text) {
    console_.say("idle check: " + caption + ": " + text);
}

void ConsoleSessionUi::askYesNo(const std::string& caption, const std::string& text,
                                std::function<void(bool yes)> answer) {
    {
        std::lock_guard lock(mutex_);
        question_ = std::move(answer);
    }
    console_.say("question: " + caption + ": " + text + " Type \"yes\" or \"no\".");
}

void ConsoleSessionUi::close() {
    {
        std::lock_guard lock(mutex_);
        statusStyle_.reset();
    }
    console_.say("idle check: closed");
}

}  // namespace tx

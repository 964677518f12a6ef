#include "apps/txclient-headless/console_login_ui.h"

namespace tx {

void ConsoleLoginUi::showMessage(const std::string& text, const std::string& title, MessageIcon) {
    console_.say("message: " + (title.empty() ? std::string() : title + ": ") + text);
}

bool ConsoleLoginUi::showForcedUpgrade(const std::string& newVersion, const std::string&) {
    console_.say("upgrade: version " + newVersion + " is required; install it to go on");
    return false;
}

bool ConsoleLoginUi::showOptionalUpgrade(const std::string& newVersion, const std::string&) {
    console_.say("upgrade: version " + newVersion + " is available");
    return false;
}

void ConsoleLoginUi::openInBrowser(const std::string& address) {
    console_.say("browser: " + address);
}

void ConsoleLoginUi::showSystemMessage(const std::string& title, const std::string& body,
                                       int shutdown) {
    console_.say("system message: " + title + ": " + body +
                 (shutdown == 1 ? " (the client ends)" : ""));
}

}  // namespace tx

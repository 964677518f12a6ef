#include "apps/txclient-headless/console_login_ui.h"

namespace tx {

void ConsoleLoginUi::showWarning(const std::string& text, const std::string& title) {
    console_.say("message: " + title + ": " + text);
}

void ConsoleLoginUi::showMessage(const std::string& text) {
    console_.say("message: " + text);
}

}  // namespace tx

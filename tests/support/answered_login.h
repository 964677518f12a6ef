#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "protocol/login_outcome.h"
#include "protocol/upgrade_check.h"

namespace tx::test {

// What the login dialog's step makes of a login's outcome when the person answers its upgrade
// offer with `confirmUpgrade`: the upgrade dialog as a line ("forced 1.7 <address>",
// "optional ..."), the addresses opened in the browser and the number of quits.
struct AnsweredLogin {
    std::vector<std::string> dialogs;
    std::vector<std::string> opened;
    int quits = 0;
    // The optional upgrade was declined: the login goes on with LoginRequest::acceptOffer().
    bool goesOn = false;
};

// The warning box a refused login shows, as a test expects it; none for an empty text.
inline std::optional<LoginMessage> LoginWarning(const std::string& text,
                                                const std::string& caption) {
    if (text.empty()) {
        return std::nullopt;
    }
    return LoginMessage{text, caption, true};
}

inline AnsweredLogin AnswerLogin(const LoginOutcome& outcome, bool confirmUpgrade) {
    AnsweredLogin answered;
    answered.quits = outcome.quit ? 1 : 0;
    if (!outcome.upgrade) {
        return answered;
    }
    const UpgradeOffer& offer = *outcome.upgrade;
    answered.dialogs.push_back((offer.forced ? "forced " : "optional ") + offer.version + " " +
                               offer.address);
    const UpgradeDecision decision = DecideUpgrade(offer, confirmUpgrade);
    if (decision.openAddress) {
        answered.opened.push_back(offer.address);
    }
    answered.quits += decision.quit ? 1 : 0;
    answered.goesOn = !decision.quit;
    return answered;
}

}  // namespace tx::test

namespace tx {

// How a failed expectation shows a login's message.
inline void PrintTo(const LoginMessage& message, std::ostream* out) {
    *out << (message.warning ? "warning " : "message ") << '"' << message.caption << "\": \""
         << message.text << '"';
}

}  // namespace tx

#pragma once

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

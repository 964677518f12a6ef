#pragma once

#include <optional>
#include <string_view>

#include "protocol/login_outcome.h"

namespace tx {

// True for an address the browser may be asked to open: one that begins with "http://" or
// "https://" (scheme in any case).
bool IsBrowserAddress(std::string_view address);

// The upgrade check of a login reply:
// - `statuscode` "9": the forced upgrade;
// - "1" with a `version` other than this client's: the optional upgrade;
// - anything else: none.
std::optional<UpgradeOffer> UpgradeOfferOf(std::string_view reply);

// What the person's answer to an upgrade offer leads to.
struct UpgradeDecision {
    // Open the offer's address in the browser: confirmed, and an http or https address.
    bool openAddress = false;
    // End the program: always after the forced upgrade, after the optional one when confirmed.
    bool quit = false;
};

UpgradeDecision DecideUpgrade(const UpgradeOffer& offer, bool confirmed);

}  // namespace tx

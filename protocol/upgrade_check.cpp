#include "protocol/upgrade_check.h"

#include <string>

#include "foundation/ascii_text.h"
#include "protocol/client_version.h"
#include "protocol/reply_fields.h"

namespace tx {

bool IsBrowserAddress(std::string_view address) {
    const std::string lower = ToLowerAscii(address.substr(0, 8));
    return StartsWith(lower, "http://") || StartsWith(lower, "https://");
}

std::optional<UpgradeOffer> UpgradeOfferOf(std::string_view reply) {
    const std::string status = FindField(reply, "statuscode");
    const std::string version = FindField(reply, "version");
    if (status == "9") {
        return UpgradeOffer{true, version, FindField(reply, "upgradeurl")};
    }
    if (status == "1" && !version.empty() && version != kClientVersion) {
        return UpgradeOffer{false, version, FindField(reply, "upgradeurl")};
    }
    return std::nullopt;
}

UpgradeDecision DecideUpgrade(const UpgradeOffer& offer, bool confirmed) {
    return UpgradeDecision{confirmed && IsBrowserAddress(offer.address), offer.forced || confirmed};
}

}  // namespace tx

#include "protocol/upgrade_check.h"

#include <string>

#include "foundation/ascii_text.h"
#include "protocol/client_version.h"
#include "protocol/reply_fields.h"

namespace tx {
namespace {

void OpenUpgradeAddress(const std::string& address, LoginUi& ui, Logger& log) {
    if (!IsBrowserAddress(address)) {
        log.trace("[LogIn]", "Upgrade address not opened: not an http or https address");
        return;
    }
    ui.openInBrowser(address);
}

}  // namespace

bool IsBrowserAddress(std::string_view address) {
    const std::string lower = ToLowerAscii(address.substr(0, 8));
    return StartsWith(lower, "http://") || StartsWith(lower, "https://");
}

bool CheckForUpgrade(std::string_view reply, LoginUi& ui, Logger& log) {
    const std::string status = FindField(reply, "statuscode");
    const std::string version = FindField(reply, "version");
    const std::string address = FindField(reply, "upgradeurl");
    if (status == "9") {
        if (ui.showForcedUpgrade(version, address)) {
            OpenUpgradeAddress(address, ui, log);
        }
        return true;
    }
    if (status == "1" && !version.empty() && version != kClientVersion) {
        if (ui.showOptionalUpgrade(version, address)) {
            OpenUpgradeAddress(address, ui, log);
            return true;
        }
    }
    return false;
}

}  // namespace tx

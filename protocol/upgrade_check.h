#pragma once

#include <string_view>

#include "foundation/logger.h"
#include "protocol/login_ui.h"

namespace tx {

// True for an address the browser may be asked to open: one that begins with "http://" or
// "https://" (scheme in any case).
bool IsBrowserAddress(std::string_view address);

// The upgrade check of a login reply; true when the client must quit.
// - `statuscode` "9": the forced upgrade dialog, then quit whatever the user chose;
// - "1" with a `version` other than this client's: the optional upgrade dialog; quit when the
//   user chose to upgrade;
// - anything else: nothing.
// A confirmed upgrade opens `upgradeurl` in the browser, but only an http or https address.
bool CheckForUpgrade(std::string_view reply, LoginUi& ui, Logger& log);

}  // namespace tx

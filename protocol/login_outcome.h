#pragma once

#include <optional>
#include <string>

namespace tx {

// A message box that tells the person why a login went no further.
struct LoginMessage {
    std::string text;
    // An empty caption leaves the default one.
    std::string caption;
    bool warning = true;
    friend bool operator==(const LoginMessage&, const LoginMessage&) = default;
};

// The upgrade a login reply asks for (forced) or offers (optional).
struct UpgradeOffer {
    bool forced = false;
    std::string version;
    std::string address;
};

// What a login came to, and what the login dialog's step must show or do about it: first the
// message, then the upgrade offer, then the end of the program when `quit` says so.
struct LoginOutcome {
    // 1 logged in, 0 refused or stopped at an upgrade offer, -1 no usable reply.
    int result = -1;
    std::optional<LoginMessage> message;
    std::optional<UpgradeOffer> upgrade;
    // The program ends once the message has been answered.
    bool quit = false;
};

}  // namespace tx

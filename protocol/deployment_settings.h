#pragma once

#include <string>
#include <string_view>

namespace tx {

// The keys and markers that this client and the service it talks to must agree on. They belong
// to the deployment: the defaults are the built-in values, and the development service reads the
// same struct. None of them is ever written to a log.
struct DeploymentSettings {
    // Put before and after the texts of the login digests: a word in square brackets,
    // 8 characters.
    std::string loginMarker = "[signin]";
    // Keys the session signing key in the "gphrase" mode; 10 characters.
    std::string phrasePrefix = "tmbxphrase";
    // The host of the service's test installation: a dispatcher address that contains it gets
    // one login attempt, without trying other servers or transports.
    std::string testInstallationHost = "test.tembrix.invalid";
};

// True when `dispatcher` is an address of the test installation.
bool IsTestInstallation(const DeploymentSettings& settings, std::string_view dispatcher);

}  // namespace tx

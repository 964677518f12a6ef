#pragma once

#include <cstdint>
#include <string>

#include "protocol/deployment_settings.h"

namespace tx::dev {

// How the service checks what clients send. The markers default to the client's built-in ones.
struct ServiceSettings {
    // Put before and after the texts of the login digests.
    std::string loginMarker = DeploymentSettings{}.loginMarker;
    // Keys the "gphrase" signing key mode.
    std::string phrasePrefix = DeploymentSettings{}.phrasePrefix;
    // The client digests Md5Hex(password) instead of the password.
    bool md5Passwords = false;
    // How far a request's `mytime` may be from the service's clock; negative: not checked.
    std::int64_t mytimeToleranceSeconds = 600;
    // Added to the system clock to give the service's clock.
    std::int64_t clockOffsetSeconds = 0;
};

}  // namespace tx::dev

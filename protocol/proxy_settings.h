#pragma once

#include <string>

#include "foundation/config_store.h"
#include "foundation/logger.h"
#include "platform/secret_store.h"

namespace tx {

// The explicit proxy of the "winhttp" transport; no host means no explicit proxy.
struct ProxySettings {
    // "host:port".
    std::string hostAndPort;
    std::string userName;
    std::string password;

    bool enabled() const { return !hostAndPort.empty(); }
};

// Reads the `Proxy` section: only `On` equal to the number 1 turns the proxy on; the password
// comes from the secret store. Logs the proxy and its user, never the password.
ProxySettings gSetWinHttpClientProxy(ConfigStore& config, SecretStore& secrets, Logger& log);

}  // namespace tx

#pragma once

#include <string>

#include "foundation/config_store.h"
#include "foundation/logger.h"
#include "platform/secret_store.h"

namespace tx {

// What the login dialog shows and stores: the name in the configuration, the password in the
// secret store when the user asked to remember it.
struct LoginInfo {
    std::string userName;
    bool rememberPassword = false;
    std::string password;
};

inline constexpr const char* kLoginSecretKind = "login";
inline constexpr const char* kProxySecretKind = "proxy";

// Fills the dialog's values. A password that an older version left scrambled in the file is
// moved to the secret store (when one is available) and removed from the file.
LoginInfo ReadLoginInfo(ConfigStore& config, SecretStore& secrets, Logger& log);

// The same in two halves, so that a window can show the name at once and fetch the password
// off its thread: the values in the configuration (no password), whether an older version left a
// password in the file (then ReadLoginInfo moves it, on the caller's thread), and the remembered
// password of `userName` from the secret store, empty when there is none or no store (may wait
// for the desktop's secret service).
LoginInfo ReadLoginName(const ConfigStore& config);
bool HasLegacyLoginPassword(const ConfigStore& config);
std::string RememberedLoginPassword(const SecretStore& secrets, const std::string& userName,
                                    Logger& log);

// Stores the values after a successful login and saves the configuration. The password is kept
// in the secret store only while "remember" is ticked; unticking erases it.
void SaveLoginInfo(ConfigStore& config, SecretStore& secrets, const LoginInfo& info, Logger& log);

// The remembered proxy password of the configured proxy user, moved out of the file likewise.
std::string ReadProxyPassword(ConfigStore& config, SecretStore& secrets, Logger& log);
// Remembers (or, when empty, forgets) the proxy password; the caller saves the configuration.
void SaveProxyPassword(ConfigStore& config, SecretStore& secrets, const std::string& password,
                       Logger& log);

}  // namespace tx

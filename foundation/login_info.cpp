#include "foundation/login_info.h"

#include <optional>

#include "foundation/password_forms.h"

namespace tx {
namespace {

constexpr const char* kLogName = "LoginInfo";

// The password an older version left in the file, the current form winning over the legacy one.
std::optional<std::string> LegacyLoginPassword(const ConfigStore& config) {
    if (std::string current = config.read(cfg::kLoginPassword2); !current.empty()) {
        return DecodeCurrentPassword(current);
    }
    if (std::string legacy = config.read(cfg::kLoginPassword); !legacy.empty()) {
        return DecodeLegacyPassword(legacy);
    }
    return std::nullopt;
}

std::optional<std::string> StoredSecret(const SecretStore& secrets, const char* kind,
                                        const std::string& account, Logger& log) {
    if (!secrets.available()) {
        return std::nullopt;
    }
    auto found = secrets.lookup(kind, account);
    if (!found) {
        log.trace(kLogName, std::string("Cannot read the remembered ") + kind +
                                " password: " + found.message());
        return std::nullopt;
    }
    return found.value();
}

// Moves a password out of the file into the secret store. Without a secret store the file is
// left as it is, so nothing the user had remembered is lost.
void MoveToSecretStore(ConfigStore& config, SecretStore& secrets, const char* kind,
                       const std::string& account, const std::optional<std::string>& password,
                       std::initializer_list<ConfigKey> legacyKeys, Logger& log) {
    if (!secrets.available()) {
        log.trace(kLogName, "No secret store: the remembered password stays where it is");
        return;
    }
    if (password) {
        if (Status stored = secrets.store(kind, account, *password); !stored) {
            log.trace(kLogName, "Cannot move the remembered password: " + stored.message());
            return;
        }
    }
    for (ConfigKey key : legacyKeys) {
        config.remove(key);
    }
    if (Status saved = config.save(); saved && password) {
        log.trace(kLogName,
                  std::string("Moved the remembered ") + kind + " password to the secret store");
    }
}

}  // namespace

LoginInfo ReadLoginName(const ConfigStore& config) {
    LoginInfo info;
    info.userName = config.read(cfg::kLoginUserName);
    info.rememberPassword =
        config.readYesNo(cfg::kLoginRememberPassword, cfg::kDefaultRememberPassword);
    return info;
}

bool HasLegacyLoginPassword(const ConfigStore& config) {
    return LegacyLoginPassword(config).has_value();
}

std::string RememberedLoginPassword(const SecretStore& secrets, const std::string& userName,
                                    Logger& log) {
    return StoredSecret(secrets, kLoginSecretKind, userName, log).value_or(std::string());
}

LoginInfo ReadLoginInfo(ConfigStore& config, SecretStore& secrets, Logger& log) {
    LoginInfo info = ReadLoginName(config);
    if (const std::optional<std::string> legacy = LegacyLoginPassword(config)) {
        // An unticked box means the old password was not to be remembered: drop it.
        MoveToSecretStore(config, secrets, kLoginSecretKind, info.userName,
                          info.rememberPassword ? legacy : std::nullopt,
                          {cfg::kLoginPassword, cfg::kLoginPassword2}, log);
        if (info.rememberPassword) {
            info.password = *legacy;
            return info;
        }
    }
    if (info.rememberPassword) {
        info.password = RememberedLoginPassword(secrets, info.userName, log);
    }
    return info;
}

void SaveLoginInfo(ConfigStore& config, SecretStore& secrets, const LoginInfo& info, Logger& log) {
    config.write(cfg::kLoginUserName, info.userName);
    config.writeYesNo(cfg::kLoginRememberPassword, info.rememberPassword);
    if (secrets.available()) {
        // Without a secret store the older copies stay where they are, as on reading.
        config.remove(cfg::kLoginPassword);
        config.remove(cfg::kLoginPassword2);
        Status done = info.rememberPassword
                          ? secrets.store(kLoginSecretKind, info.userName, info.password)
                          : secrets.erase(kLoginSecretKind, info.userName);
        if (!done) {
            log.trace(kLogName, "Cannot update the remembered password: " + done.message());
        }
    }
    (void)config.save();
}

std::string ReadProxyPassword(ConfigStore& config, SecretStore& secrets, Logger& log) {
    const std::string account = config.read(cfg::kProxyUserName);
    if (std::string legacy = config.read(cfg::kProxyPassword); !legacy.empty()) {
        const std::string password = DecodeLegacyPassword(legacy);
        MoveToSecretStore(config, secrets, kProxySecretKind, account, password,
                          {cfg::kProxyPassword}, log);
        return password;
    }
    return StoredSecret(secrets, kProxySecretKind, account, log).value_or(std::string());
}

void SaveProxyPassword(ConfigStore& config, SecretStore& secrets, const std::string& password,
                       Logger& log) {
    config.remove(cfg::kProxyPassword);
    if (!secrets.available()) {
        return;
    }
    const std::string account = config.read(cfg::kProxyUserName);
    Status done = password.empty() ? secrets.erase(kProxySecretKind, account)
                                   : secrets.store(kProxySecretKind, account, password);
    if (!done) {
        log.trace(kLogName, "Cannot update the remembered proxy password: " + done.message());
    }
}

}  // namespace tx

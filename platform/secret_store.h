#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/result.h"

namespace tx {

// Remembered passwords, kept by the desktop's secret service and never in plain files.
class SecretStore {
  public:
    virtual ~SecretStore() = default;
    // False when no secret service can be reached; callers then offer no "remember" option.
    virtual bool available() const = 0;
    // `kind` says what the secret is for ("login", "proxy"), `account` whose it is.
    virtual Status store(const std::string& kind, const std::string& account,
                         const std::string& secret) = 0;
    virtual Result<std::optional<std::string>> lookup(const std::string& kind,
                                                      const std::string& account) const = 0;
    virtual Status erase(const std::string& kind, const std::string& account) = 0;
};

// The freedesktop Secret Service (libsecret).
std::unique_ptr<SecretStore> MakeSystemSecretStore();

}  // namespace tx

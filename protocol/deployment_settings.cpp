#include "protocol/deployment_settings.h"

#include <cstdlib>

namespace tx {
namespace {

void Override(const EnvironmentLookup& lookup, const char* name, std::string& value) {
    if (std::optional<std::string> set = lookup(name); set && !set->empty()) {
        value = std::move(*set);
    }
}

}  // namespace

DeploymentSettings ReadDeploymentSettings(const EnvironmentLookup& lookup) {
    DeploymentSettings settings;
    Override(lookup, "TEMBRIX_LOGIN_MARKER", settings.loginMarker);
    Override(lookup, "TEMBRIX_PHRASE_PREFIX", settings.phrasePrefix);
    Override(lookup, "TEMBRIX_TEST_INSTALLATION_HOST", settings.testInstallationHost);
    Override(lookup, "TEMBRIX_CACHE_KEY", settings.cacheKey);
    Override(lookup, "TEMBRIX_STORAGE_TOKEN_KEY", settings.storageTokenKeyHex);
    Override(lookup, "TEMBRIX_STORAGE_TOKEN_IV", settings.storageTokenIvHex);
    return settings;
}

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

bool IsTestInstallation(const DeploymentSettings& settings, std::string_view dispatcher) {
    return !settings.testInstallationHost.empty() &&
           dispatcher.find(settings.testInstallationHost) != std::string_view::npos;
}

}  // namespace tx

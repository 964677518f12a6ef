#include "protocol/deployment_settings.h"

namespace tx {

bool IsTestInstallation(const DeploymentSettings& settings, std::string_view dispatcher) {
    return !settings.testInstallationHost.empty() &&
           dispatcher.find(settings.testInstallationHost) != std::string_view::npos;
}

}  // namespace tx

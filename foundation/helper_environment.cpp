#include "foundation/helper_environment.h"

#include <cstdlib>
#include <string>

#include "foundation/config_keys.h"
#include "foundation/config_store.h"

namespace tx {

void PassServerSettingsToHelpers(const ConfigStore& config) {
    const std::string bundle = config.read(cfg::kServerCaBundle);
    if (!bundle.empty()) {
        setenv("SSL_CERT_FILE", bundle.c_str(), 1);
        setenv("TEMBRIX_STORAGE_CA_FILE", bundle.c_str(), 1);
    }
    const std::string endpoint = config.read(cfg::kServerStorageEndpoint);
    if (!endpoint.empty()) {
        setenv("TEMBRIX_STORAGE_ENDPOINT", endpoint.c_str(), 1);
    }
}

}  // namespace tx

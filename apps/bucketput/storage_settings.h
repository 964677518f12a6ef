#pragma once

#include <functional>
#include <optional>
#include <string>

#include "protocol/deployment_settings.h"
#include "protocol/s3_put_object.h"

namespace tx::bucketput {

// What the deployment sets for the uploader, from the environment:
//   TEMBRIX_STORAGE_ENDPOINT    the object storage address (default: the storage service's
//                               public endpoint of the region us-east-1)
//   TEMBRIX_STORAGE_CA_FILE     a PEM file of certificate authorities instead of the system's
//   TEMBRIX_STORAGE_TIMEOUT     seconds one put may take (default 90)
//   TEMBRIX_STORAGE_TOKEN_KEY   the storage token's TripleDES key, 48 hex digits
//   TEMBRIX_STORAGE_TOKEN_IV    its initialisation vector, 16 hex digits
// The token key and vector default to the built-in ones (DeploymentSettings) and are never
// logged.
struct StorageSettings {
    S3Endpoint endpoint;
    std::string tokenKeyHex;
    std::string tokenIvHex;
};

using tx::EnvironmentLookup;
using tx::ProcessEnvironment;

StorageSettings ReadStorageSettings(const EnvironmentLookup& lookup);

}  // namespace tx::bucketput

#pragma once

#include <functional>
#include <optional>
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
    // Keys the activity digest and the cache digest of screen records: 40 upper-case letters and
    // digits.
    std::string cacheKey = "Q7M2X9KD4TR8W1NZ6BH3VC5JL0PY2FGS8AE4UD7K";
    // The TripleDES (three-key, CBC) key and initialisation vector of the storage key token that
    // the service issues and the direct storage uploader decrypts, as hexadecimal text: 24 and 8
    // bytes.
    std::string storageTokenKeyHex = "5d2a7c41e9038fb6124e7a90c35db8f16029ae4b7d13c58e";
    std::string storageTokenIvHex = "a3915c0e72f84db6";
};

// A value of the process environment by name; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;

// The deployment's settings from the environment, read once at start; a variable that is not set
// or empty leaves the built-in value:
//   TEMBRIX_LOGIN_MARKER, TEMBRIX_PHRASE_PREFIX, TEMBRIX_TEST_INSTALLATION_HOST,
//   TEMBRIX_CACHE_KEY, TEMBRIX_STORAGE_TOKEN_KEY, TEMBRIX_STORAGE_TOKEN_IV
DeploymentSettings ReadDeploymentSettings(const EnvironmentLookup& lookup);

// Reads this process's environment.
std::optional<std::string> ProcessEnvironment(const char* name);

// True when `dispatcher` is an address of the test installation.
bool IsTestInstallation(const DeploymentSettings& settings, std::string_view dispatcher);

}  // namespace tx

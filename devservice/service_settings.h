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
    // Whether the login's `mytime` is held against the service's clock too. Off by default: a
    // client that has not read the service's clock yet sends its boot seconds there, and the
    // login's `mytime` only enters the token.
    bool checkLoginTime = false;
    // Added to the system clock to give the service's clock.
    std::int64_t clockOffsetSeconds = 0;
    // The credentials of the service's object storage: the S3-compatible endpoint checks
    // Signature V4 with them, the pre-signed PUT addresses are signed with the secret, and the
    // storage key token handed out by `getsssc` carries both.
    std::string storageAccessKeyId = "TXDEVACCESSKEY000001";
    std::string storageSecretKey = "txdev/secret/key/0000000000000000000000";
    // How long a pre-signed PUT address that `getputurls` or `addscreenrecord` hands out stays
    // valid, in seconds.
    std::int64_t putAddressLifetimeSeconds = 3600;
    // The service's own base address ("http://127.0.0.1:PORT", the plain HTTP port when it has
    // one): the default of the upload and storage addresses it hands out. Set once it listens.
    std::string ownAddress;
    // The base address of its HTTPS port ("https://127.0.0.1:PORT"); empty without one.
    std::string ownSecureAddress;
    // Keys the activity digests of screen records.
    std::string cacheKey = DeploymentSettings{}.cacheKey;
    // The TripleDES key and vector of the storage key token (hexadecimal text).
    std::string storageTokenKeyHex = DeploymentSettings{}.storageTokenKeyHex;
    std::string storageTokenIvHex = DeploymentSettings{}.storageTokenIvHex;
};

}  // namespace tx::dev

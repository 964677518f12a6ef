#pragma once

#include <string>

#include "platform/result.h"

namespace tx {

// An upload address split into the parts a connection needs.
struct UploadAddress {
    // "http" or "https".
    std::string scheme;
    std::string host;
    int port = 0;
    // The path with its query, "/" at least.
    std::string pathAndQuery;
};

// Splits an absolute http or https address. Fails with the "wininet" error number 12005 when the
// address is empty, cannot be read or has no host, and with 12006 when its scheme is missing or
// another.
Result<UploadAddress> SplitUploadAddress(const std::string& address);

}  // namespace tx

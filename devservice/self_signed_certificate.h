#pragma once

#include <string>

#include "platform/result.h"

namespace tx::dev {

// Writes a new self-signed certificate for 127.0.0.1 (and localhost) and its private key (mode
// 0600), made by /usr/bin/openssl.
Status MakeSelfSignedCertificate(const std::string& certificateFile, const std::string& keyFile);

}  // namespace tx::dev

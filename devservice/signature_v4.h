#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/result.h"

namespace tx::dev {

// A request to the S3-compatible endpoint as it arrived.
struct SignedRequest {
    std::string method;
    // The path and query as sent, still percent-encoded.
    std::string target;
    // Every header as sent; names in any case, a name may repeat.
    std::vector<std::pair<std::string, std::string>> headers;
    std::string_view body;
};

// The one key pair the endpoint accepts.
struct StorageCredentials {
    std::string accessKeyId;
    std::string secretKey;
};

// Why VerifySignatureV4 refused a request: the code of the failed Status.
enum class SignatureFault {
    // No Authorization or no x-amz-date header.
    MissingAuthentication = 1,
    // Authorization or x-amz-date not in their forms, or a credential scope that does not fit.
    MalformedAuthorization,
    UnknownAccessKey,
    // x-amz-date further than kMaxSignatureSkewSeconds from the service clock.
    TimeSkewed,
    // x-amz-content-sha256 missing, or neither a hex SHA-256 nor UNSIGNED-PAYLOAD.
    UnusablePayloadHash,
    // x-amz-content-sha256 is not the SHA-256 of the body.
    PayloadHashMismatch,
    SignatureMismatch,
};

inline constexpr std::int64_t kMaxSignatureSkewSeconds = 15 * 60;

// Checks the AWS Signature Version 4 of `request` in its Authorization header form
// ("AWS4-HMAC-SHA256 Credential=<key id>/<yyyymmdd>/<region>/s3/aws4_request,
// SignedHeaders=<names>, Signature=<hex>") against `credentials`, with `now` (seconds since 1970)
// as the service clock. The refusal's code is a SignatureFault; its message names no secret.
Status VerifySignatureV4(const SignedRequest& request, const StorageCredentials& credentials,
                         std::int64_t now);

// The fault of a refusal of VerifySignatureV4.
inline SignatureFault FaultOf(const Status& refusal) {
    return static_cast<SignatureFault>(refusal.error().code);
}

// The URI encoding of the signature's canonical forms: every byte but A-Z, a-z, 0-9, "-", ".",
// "_" and "~" becomes "%XX" (upper-case hex); "/" is kept when `keepSlash`.
std::string UriEncode(std::string_view bytes, bool keepSlash);

}  // namespace tx::dev

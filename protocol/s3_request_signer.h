#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tx {

// AWS Signature Version 4 for requests to S3-compatible object storage, computed here with
// OpenSSL: libcurl's own signing leaves out `x-amz-content-sha256`, which S3 requires.

// Static credentials in one region; the service is always "s3".
struct S3Credentials {
    std::string accessKeyId;
    std::string secretKey;
    std::string region = "us-east-1";
};

// What the signature covers.
struct S3SignedRequest {
    std::string method;
    // The path as sent, already URI-encoded (S3 encodes it once).
    std::string canonicalPath;
    // The canonical query: names and values encoded and sorted; empty without a query.
    std::string canonicalQuery;
    // The headers to sign (any case); among them `host`, `x-amz-date` and
    // `x-amz-content-sha256`.
    std::vector<std::pair<std::string, std::string>> headers;
    // The hex SHA-256 of the body, or "UNSIGNED-PAYLOAD".
    std::string payloadHash;
};

// "YYYYMMDDTHHMMSSZ" of `seconds` since 1970 in UTC: the `x-amz-date` value.
std::string AmzDate(std::int64_t seconds);

// The `Authorization` header value ("AWS4-HMAC-SHA256 Credential=..., SignedHeaders=...,
// Signature=...") of `request` at `amzDate`.
std::string SignatureV4Authorization(const S3SignedRequest& request,
                                     const S3Credentials& credentials, std::string_view amzDate);

// SHA-256 of `bytes` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

// The URI encoding of Signature V4: every byte but A-Z, a-z, 0-9, "-", ".", "_" and "~" becomes
// "%XX" (upper-case hex); "/" is kept when `keepSlash`.
std::string S3UriEncode(std::string_view bytes, bool keepSlash);

}  // namespace tx

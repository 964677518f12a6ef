#include "protocol/s3_request_signer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>
#include <ctime>

#include "foundation/hex.h"

namespace tx {
namespace {

constexpr std::string_view kAlgorithm = "AWS4-HMAC-SHA256";
constexpr std::string_view kService = "s3";

std::string Hex(const unsigned char* bytes, size_t size) {
    return LowerHex(std::string_view(reinterpret_cast<const char*>(bytes), size));
}

std::string HmacSha256(std::string_view key, std::string_view message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), digest, &size);
    return std::string(reinterpret_cast<const char*>(digest), size);
}

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The value without spaces around it and with each run of inner spaces as one.
std::string TrimmedValue(std::string_view value) {
    std::string trimmed;
    for (const char c : value) {
        if (c == ' ' || c == '\t') {
            if (!trimmed.empty() && trimmed.back() != ' ') {
                trimmed += ' ';
            }
        } else {
            trimmed += c;
        }
    }
    if (!trimmed.empty() && trimmed.back() == ' ') {
        trimmed.pop_back();
    }
    return trimmed;
}

struct CanonicalHeaders {
    std::string lines;
    std::string names;
};

CanonicalHeaders Canonical(const std::vector<std::pair<std::string, std::string>>& headers) {
    std::vector<std::pair<std::string, std::string>> sorted;
    for (const auto& [name, value] : headers) {
        sorted.emplace_back(Lower(name), TrimmedValue(value));
    }
    std::sort(sorted.begin(), sorted.end());
    CanonicalHeaders canonical;
    for (const auto& [name, value] : sorted) {
        canonical.lines += name + ":" + value + "\n";
        canonical.names += (canonical.names.empty() ? "" : ";") + name;
    }
    return canonical;
}

}  // namespace

std::string AmzDate(std::int64_t seconds) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[20] = {};
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    return Hex(digest, sizeof digest);
}

std::string S3UriEncode(std::string_view bytes, bool keepSlash) {
    std::string encoded;
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~' ||
            (keepSlash && c == '/')) {
            encoded += c;
        } else {
            encoded += '%';
            AppendHexByte(encoded, byte, HexCase::Upper);
        }
    }
    return encoded;
}

std::string SignatureV4Authorization(const S3SignedRequest& request,
                                     const S3Credentials& credentials, std::string_view amzDate) {
    const std::string date(amzDate.substr(0, 8));
    const std::string scope =
        date + "/" + credentials.region + "/" + std::string(kService) + "/aws4_request";
    const CanonicalHeaders headers = Canonical(request.headers);
    const std::string canonicalRequest = request.method + "\n" + request.canonicalPath + "\n" +
                                         request.canonicalQuery + "\n" + headers.lines + "\n" +
                                         headers.names + "\n" + request.payloadHash;
    const std::string stringToSign = std::string(kAlgorithm) + "\n" + std::string(amzDate) + "\n" +
                                     scope + "\n" + Sha256Hex(canonicalRequest);
    std::string key = HmacSha256("AWS4" + credentials.secretKey, date);
    key = HmacSha256(key, credentials.region);
    key = HmacSha256(key, kService);
    key = HmacSha256(key, "aws4_request");
    const std::string signature = HmacSha256(key, stringToSign);
    return std::string(kAlgorithm) + " Credential=" + credentials.accessKeyId + "/" + scope +
           ", SignedHeaders=" + headers.names + ", Signature=" +
           Hex(reinterpret_cast<const unsigned char*>(signature.data()), signature.size());
}

}  // namespace tx

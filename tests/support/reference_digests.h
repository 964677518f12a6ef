#pragma once

// Digests computed straight from the crypto library, to check the client's own code against.

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/md5.h>

#include <string>

namespace tx::test {

inline std::string HexOf(const unsigned char* bytes, unsigned int size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < size; ++i) {
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0x0F];
    }
    return hex;
}

// HMAC-SHA1 of `message` keyed with `key`, in lower-case hex.
inline std::string ReferenceHmacHex(const std::string& key, const std::string& message) {
    unsigned char mac[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(message.data()), message.size(), mac, &size);
    return HexOf(mac, size);
}

// MD5 of `message`, in lower-case hex.
inline std::string ReferenceMd5Hex(const std::string& message) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(message.data(), message.size(), digest, &size, EVP_md5(), nullptr);
    return HexOf(digest, size);
}

}  // namespace tx::test

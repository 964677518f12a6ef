#include "foundation/digests.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <cstdint>

#include "foundation/hex.h"

namespace tx {
namespace {

// A pointer the crypto library accepts even for an empty input (an empty view may hold null).
const unsigned char* BytesOf(std::string_view text) {
    static constexpr unsigned char kEmpty[1] = {0};
    return text.empty() ? kEmpty : reinterpret_cast<const unsigned char*>(text.data());
}

std::string_view AsText(const unsigned char* bytes, size_t size) {
    return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace

Result<std::string> Md5Hex(std::string_view text, const TextCodec& codec) {
    return Md5Hex(codec.narrow(text));
}

Result<std::string> Md5Hex(std::string_view narrowBytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(BytesOf(narrowBytes), narrowBytes.size(), digest, &size, EVP_md5(), nullptr) !=
        1) {
        return Result<std::string>::fail("MD5 is not available");
    }
    return LowerHex(AsText(digest, size));
}

Result<Sha1Mac> HmacSha1(std::string_view key, std::string_view message) {
    Sha1Mac mac{};
    unsigned int size = 0;
    const unsigned char* done = HMAC(EVP_sha1(), BytesOf(key), static_cast<int>(key.size()),
                                     BytesOf(message), message.size(), mac.data(), &size);
    if (done == nullptr || size != mac.size()) {
        return Result<Sha1Mac>::fail("HMAC-SHA1 is not available");
    }
    return mac;
}

Result<std::string> HmacSha1Hex(std::string_view message, std::string_view key,
                                const TextCodec& codec) {
    return HmacSha1Hex(codec.narrow(message), codec.narrow(key));
}

Result<std::string> HmacSha1Hex(std::string_view narrowMessage, std::string_view narrowKey) {
    const Result<Sha1Mac> mac = HmacSha1(narrowKey, narrowMessage);
    if (!mac) {
        return mac.error();
    }
    return LowerHex(AsText(mac->data(), mac->size()));
}

std::string_view SigningKeyPrefix(std::string_view narrowSigningKey) {
    return narrowSigningKey.substr(0, kSigningKeyBytes);
}

}  // namespace tx

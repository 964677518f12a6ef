#include "protocol/storage_token.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <vector>

#include "foundation/hex.h"

namespace tx {
namespace {

constexpr size_t kKeySize = 24;
constexpr size_t kIvSize = 8;
constexpr size_t kBlockSize = 8;
constexpr std::string_view kKeyEnd = "+++++";
constexpr std::string_view kSecretEnd = "=====";

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::optional<std::string> ExactBytes(std::string_view hex, size_t size) {
    if (hex.size() != 2 * size) {
        return std::nullopt;
    }
    bool usable = true;
    std::string bytes = TokenBytes(hex, [&usable](std::string_view) { usable = false; });
    if (!usable) {
        return std::nullopt;
    }
    return bytes;
}

const unsigned char* Unsigned(const std::string& bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.data());
}

// Runs TripleDES-CBC without padding over whole blocks; `encrypt` 1 or 0.
Result<std::string> RunCipher(std::string_view input, std::string_view keyHex,
                              std::string_view ivHex, int encrypt) {
    const std::optional<std::string> key = ExactBytes(keyHex, kKeySize);
    const std::optional<std::string> iv = ExactBytes(ivHex, kIvSize);
    if (!key || !iv) {
        return Result<std::string>::fail(
            "the storage token key must be 24 bytes and its vector 8, in hexadecimal");
    }
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    std::vector<unsigned char> out(input.size() + kBlockSize);
    int written = 0;
    int finished = 0;
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_des_ede3_cbc(), nullptr, Unsigned(*key), Unsigned(*iv),
                          encrypt) != 1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_CipherUpdate(context.get(), out.data(), &written,
                         reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1 ||
        EVP_CipherFinal_ex(context.get(), out.data() + written, &finished) != 1) {
        return Result<std::string>::fail("TripleDES failed");
    }
    return std::string(reinterpret_cast<const char*>(out.data()),
                       static_cast<size_t>(written + finished));
}

}  // namespace

Result<std::string> EncryptStorageToken(const StorageKeyPair& keys, std::string_view keyHex,
                                        std::string_view ivHex) {
    std::string plain =
        keys.accessKeyId + std::string(kKeyEnd) + keys.secretKey + std::string(kSecretEnd);
    plain.append((kBlockSize - plain.size() % kBlockSize) % kBlockSize, '=');
    Result<std::string> cipher = RunCipher(plain, keyHex, ivHex, 1);
    if (!cipher) {
        return cipher;
    }
    return LowerHex(*cipher);
}

std::string TokenBytes(std::string_view text,
                       const std::function<void(std::string_view pair)>& onBadPair) {
    std::string bytes(text.size() / 2, '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        const std::string_view pair = text.substr(2 * i, 2);
        if (const std::optional<uint8_t> value = HexPairValue(pair[0], pair[1])) {
            bytes[i] = static_cast<char>(*value);
        } else if (onBadPair) {
            onBadPair(pair);
        }
    }
    return bytes;
}

Result<StorageKeyPair> DecryptStorageToken(std::string_view bytes, std::string_view keyHex,
                                           std::string_view ivHex) {
    if (bytes.size() % kBlockSize != 0) {
        return Result<StorageKeyPair>::fail("the token is not whole 8-byte blocks");
    }
    const Result<std::string> plain = RunCipher(bytes, keyHex, ivHex, 0);
    if (!plain) {
        return plain.error();
    }
    const std::string_view text = *plain;
    const size_t keyEnd = text.find(kKeyEnd);
    const size_t secretEnd = text.find(kSecretEnd);
    if (keyEnd == std::string_view::npos || secretEnd == std::string_view::npos ||
        secretEnd < keyEnd + kKeyEnd.size()) {
        return Result<StorageKeyPair>::fail("the token does not hold a key pair");
    }
    const size_t secretStart = keyEnd + kKeyEnd.size();
    return StorageKeyPair{std::string(text.substr(0, keyEnd)),
                          std::string(text.substr(secretStart, secretEnd - secretStart))};
}

}  // namespace tx

#include "devservice/storage_token.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <vector>

#include "devservice/digests.h"
#include "devservice/form_codec.h"

namespace tx::dev {
namespace {

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};

std::optional<std::vector<unsigned char>> HexBytes(std::string_view hex, size_t size) {
    if (hex.size() != 2 * size) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes(size);
    for (size_t i = 0; i < size; ++i) {
        unsigned int value = 0;
        for (const char c : hex.substr(2 * i, 2)) {
            const int digit = HexValue(c);
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<unsigned int>(digit);
        }
        bytes[i] = static_cast<unsigned char>(value);
    }
    return bytes;
}

}  // namespace

Result<std::string> MakeStorageToken(std::string_view accessKeyId, std::string_view secretKey,
                                     std::string_view keyHex, std::string_view ivHex) {
    const std::optional<std::vector<unsigned char>> key = HexBytes(keyHex, 24);
    const std::optional<std::vector<unsigned char>> iv = HexBytes(ivHex, 8);
    if (!key || !iv) {
        return Result<std::string>::fail("the storage token key must be 24 bytes and its vector 8");
    }
    std::string plain = std::string(accessKeyId) + "+++++" + std::string(secretKey) + "=====";
    plain.append((8 - plain.size() % 8) % 8, '=');
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> context(EVP_CIPHER_CTX_new());
    std::vector<unsigned char> out(plain.size() + 8);
    int written = 0;
    int finished = 0;
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_des_ede3_cbc(), nullptr, key->data(), iv->data()) !=
            1 ||
        EVP_CIPHER_CTX_set_padding(context.get(), 0) != 1 ||
        EVP_EncryptUpdate(context.get(), out.data(), &written,
                          reinterpret_cast<const unsigned char*>(plain.data()),
                          static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out.data() + written, &finished) != 1) {
        return Result<std::string>::fail("TripleDES encryption failed");
    }
    return HexText(std::string_view(reinterpret_cast<const char*>(out.data()),
                                    static_cast<size_t>(written + finished)));
}

}  // namespace tx::dev

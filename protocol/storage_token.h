#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tx {

// The storage key token of the direct storage uploader: the access key id, "+++++", the secret
// key, "=====", filled up with "=" to whole 8-byte blocks, encrypted with TripleDES (three keys,
// CBC, no padding) and written as hexadecimal text. The key and vector are the deployment's
// (DeploymentSettings), given as hexadecimal text of 24 and 8 bytes; neither is ever logged.

struct StorageKeyPair {
    std::string accessKeyId;
    std::string secretKey;
};

// The token of `keys`, in lower-case hexadecimal text.
Result<std::string> EncryptStorageToken(const StorageKeyPair& keys, std::string_view keyHex,
                                        std::string_view ivHex);

// The bytes of hexadecimal `text`, two digits (either case) a byte; a last odd digit is ignored.
// A pair that is not hexadecimal gives the byte 0 and is reported to `onBadPair`.
std::string TokenBytes(std::string_view text,
                       const std::function<void(std::string_view pair)>& onBadPair);

// The key pair in the decrypted `bytes`: the text before the first "+++++" and the text between
// it and the first "=====" after it; what follows is padding. Fails when the bytes are not whole
// 8-byte blocks, a marker is missing or the key or vector is not usable. The error never
// contains key material.
Result<StorageKeyPair> DecryptStorageToken(std::string_view bytes, std::string_view keyHex,
                                           std::string_view ivHex);

}  // namespace tx

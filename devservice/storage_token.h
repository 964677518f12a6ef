#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"

namespace tx::dev {

// The storage key as the direct storage uploader takes it: `accessKeyId` + "+++++" +
// `secretKey` + "=====", filled up with "=" to whole 8-byte blocks, encrypted with TripleDES
// (three keys, CBC, no padding) under `keyHex` and `ivHex` (24 and 8 bytes as hexadecimal text),
// written as lower-case hexadecimal text.
Result<std::string> MakeStorageToken(std::string_view accessKeyId, std::string_view secretKey,
                                     std::string_view keyHex, std::string_view ivHex);

}  // namespace tx::dev

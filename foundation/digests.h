#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/text_codec.h"

namespace tx {

// Message digests of request bodies and login values, in their lower-case hex form.
//
// The digest functions fail only when the crypto library cannot provide the algorithm (for
// example MD5 on a system that allows only FIPS algorithms).

inline constexpr size_t kSha1Size = 20;
using Sha1Mac = std::array<unsigned char, kSha1Size>;

// The session signing key is used with at most this many bytes.
inline constexpr size_t kSigningKeyBytes = 40;

// The 32-character hex form of the MD5 digest of `text` narrowed with `codec`.
Result<std::string> Md5Hex(std::string_view text, const TextCodec& codec);
// The same for bytes that are already narrow.
Result<std::string> Md5Hex(std::string_view narrowBytes);

// HMAC-SHA1 of `message` keyed with `key`, both taken as they are.
Result<Sha1Mac> HmacSha1(std::string_view key, std::string_view message);

// The 40-character hex form of HMAC-SHA1 of `message` keyed with `key`, both narrowed with
// `codec` first; the whole narrow key is used.
Result<std::string> HmacSha1Hex(std::string_view message, std::string_view key,
                                const TextCodec& codec);
// The same for a message and key that are already narrow.
Result<std::string> HmacSha1Hex(std::string_view narrowMessage, std::string_view narrowKey);

// The part of a narrow session signing key that signs requests: its first 40 bytes, or the
// whole key when it is shorter.
std::string_view SigningKeyPrefix(std::string_view narrowSigningKey);

}  // namespace tx

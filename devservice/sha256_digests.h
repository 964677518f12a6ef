#pragma once

#include <string>
#include <string_view>

namespace tx::dev {

// The SHA-256 digests the storage endpoints check, straight from OpenSSL.

// SHA-256 of `bytes` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

// HMAC-SHA256 of `message` keyed with `key`: the 32 digest bytes.
std::string HmacSha256(std::string_view key, std::string_view message);

// HMAC-SHA256 of `message` keyed with `key` as 64 lower-case hex digits.
std::string HmacSha256Hex(std::string_view key, std::string_view message);

// True when `sent` equals `expected`; the time taken does not depend on where they differ.
bool DigestsEqual(std::string_view sent, std::string_view expected);

}  // namespace tx::dev

#pragma once

#include <string>
#include <string_view>

namespace tx::dev {

// The service's own digests, straight from OpenSSL, so that they check the client's.

// HMAC-SHA1 of `message` keyed with the whole of `key`, as 40 lower-case hex digits.
std::string HmacSha1Hex(std::string_view message, std::string_view key);

// MD5 of `text` as 32 lower-case hex digits.
std::string Md5Hex(std::string_view text);

// `chars` lower-case hex digits from the system's random source.
std::string RandomHex(size_t chars);

// SHA-256 of `bytes` as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view bytes);

// HMAC-SHA256 of `message` keyed with `key`: the 32 digest bytes.
std::string HmacSha256(std::string_view key, std::string_view message);

// HMAC-SHA256 of `message` keyed with `key` as 64 lower-case hex digits.
std::string HmacSha256Hex(std::string_view key, std::string_view message);

// `bytes` in standard Base64 with "=" padding.
std::string Base64Text(std::string_view bytes);

// True when `sent` equals `expected`; the time taken does not depend on where they differ.
bool DigestsEqual(std::string_view sent, std::string_view expected);

}  // namespace tx::dev

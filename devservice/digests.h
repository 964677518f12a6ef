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

}  // namespace tx::dev

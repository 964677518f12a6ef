#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/text_codec.h"

namespace tx {

// The proof of identity a web page address carries: a time stamp and a token over it.
struct WebPageToken {
    // The local clock in whole seconds since 1970, in decimal.
    std::string timestamp;
    // A secret: never logged.
    std::string token;
};

// The token of `timestamp`: HMAC-SHA1 of login marker + login name + "+" + timestamp + login
// marker, keyed with the whole session signing key (both narrowed), in lower-case hex.
// `loginName` is the name the login returned, else the typed one.
Result<WebPageToken> MakeWebPageToken(int64_t localSeconds, std::string_view loginMarker,
                                      std::string_view loginName, std::string_view signingKey,
                                      const TextCodec& codec);

}  // namespace tx

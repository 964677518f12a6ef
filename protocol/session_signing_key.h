#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/text_codec.h"
#include "protocol/deployment_settings.h"

namespace tx {

// The `auth_method` a login reply without that field stands for.
inline constexpr std::string_view kDefaultAuthMethod = "token";
// The `auth_method` that keys the signing key with the phrase prefix.
inline constexpr std::string_view kPhraseAuthMethod = "gphrase";

// What the session signing key is derived from.
struct SigningKeyInputs {
    // The first 40 characters of the reply's `sessionkey`.
    std::string sessionKey;
    // The reply's `auth_method`; empty counts as "token".
    std::string authMethod;
    // The login asked for a simple session.
    bool simpleSession = false;
    // The trimmed user name and the password the login digests used.
    std::string userName;
    std::string password;
};

// `text` with its characters (not bytes) in reverse order.
std::string ReversedCharacters(std::string_view text);

// The key that signs every request of the session:
// - simple session: the session key reversed;
// - "gphrase": HMAC-SHA1 hex of marker + session key + marker, keyed with
//   phrase prefix + "+" + user part (not encoded);
// - otherwise: the same text keyed with the login token's key.
Result<std::string> DeriveSessionSigningKey(const DeploymentSettings& settings,
                                            const SigningKeyInputs& inputs, const TextCodec& codec);

}  // namespace tx

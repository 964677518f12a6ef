#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"
#include "platform/text_codec.h"
#include "protocol/deployment_settings.h"

namespace tx {

// The `Branding`/`Auth` value that makes every login digest use the MD5 form of the password.
inline constexpr std::string_view kMd5PasswordMode = "md5";

// The password that the login digests use: Md5Hex of the typed password when `authMode` is
// exactly "md5", else the typed password itself.
Result<std::string> PasswordForDigest(std::string_view typedPassword, std::string_view authMode,
                                      const TextCodec& codec);

// The user name up to its first "@" when that "@" is not its first character; else the whole
// name.
std::string UserPart(std::string_view userName);

// The key of the login token: password + "+" + the percent-encoded UTF-8 user part.
std::string LoginDigestKey(std::string_view password, std::string_view userName);

// The text the login token signs: marker, mytime, "+", the percent-encoded UTF-8 user name, "+",
// password, "+", mytime, marker.
std::string LoginTokenText(const DeploymentSettings& settings, std::string_view myTime,
                           std::string_view userName, std::string_view password);

// The login's `token`: HMAC-SHA1 hex of the narrow token text keyed with the whole narrow key.
Result<std::string> LoginToken(const DeploymentSettings& settings, std::string_view myTime,
                               std::string_view userName, std::string_view password,
                               const TextCodec& codec);

}  // namespace tx

#pragma once

#include <string>
#include <string_view>

#include "devservice/service_settings.h"

namespace tx::dev {

// The service's side of the login digests. Texts are UTF-8; they are narrowed here as the client
// narrows them. `password` is the one the client digests (already Md5Hex in md5 mode).

// The user name up to its first "@" when that "@" is not the first character; else the name.
std::string UserPartOf(std::string_view userName);

// The login token key: password + "+" + the percent-encoded user part.
std::string LoginTokenKey(std::string_view userName, std::string_view password);

// The `token` a client with this password sends in a login with this `mytime`.
std::string ExpectedLoginToken(const ServiceSettings& settings, std::string_view userName,
                               std::string_view password, std::string_view myTime);

// How the session signing key is derived from the session key.
struct SigningKeyInputs {
    std::string sessionKey;
    std::string authMethod;
    bool simpleSession = false;
    std::string userName;
    std::string password;
};

std::string SessionSigningKey(const ServiceSettings& settings, const SigningKeyInputs& inputs);

// The text a web page token of this user and time stamp is the keyed digest of (under a session
// signing key): marker + user name + "+" + timestamp + marker, narrowed.
std::string PageTokenText(const ServiceSettings& settings, std::string_view userName,
                          std::string_view timestamp);

}  // namespace tx::dev

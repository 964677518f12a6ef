#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "devservice/form_body.h"

namespace tx::dev {

// The text whose keyed digest a request of `action` must carry as `auth`; none for an action
// that is not signed with the session signing key (the login) or unknown.
std::optional<std::string> SigningTextFor(std::string_view action, const FormBody& body);

// False for the one signed action whose body has no `mytime` (the network speed report).
bool CarriesMyTime(std::string_view action);

// True when `auth` is the keyed digest of `text` under `signingKey` (its first 40 bytes).
bool AuthMatches(std::string_view auth, std::string_view text, std::string_view signingKey);

}  // namespace tx::dev

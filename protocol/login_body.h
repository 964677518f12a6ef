#pragma once

#include <optional>
#include <string>

namespace tx {

// The branding the login reports.
inline constexpr const char* kLoginBranding = "tembrix";

// The values of one login request.
struct LoginBodyValues {
    // The trimmed user name (UTF-8).
    std::string userName;
    std::string myTime;
    // The client accepts pre-signed put addresses.
    bool usePutUrl = true;
    // The login token (a secret: every logged form of the body hides it).
    std::string token;
    // Left out of the body when unknown.
    std::optional<std::string> hostName;
    std::optional<std::string> osDescription;
    bool simpleSession = false;
};

// The login body, as UTF-8 text to be narrowed before it is sent:
// "action=login&type=windows&username=...&mytime=...&version=1.6&build=...&use_puturl=...",
// then "&token=", "&branding=", "&computername=" (not encoded, when known), "&os=" (when known),
// "&multiupload=1&use_urlencode=1", "&simplesession=1" (simple session only) and "&username2="
// with the byte list of the user name.
std::string BuildLoginBody(const LoginBodyValues& values);

}  // namespace tx

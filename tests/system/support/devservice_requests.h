#pragma once

// Requests to the development service built the way the client builds them, signed with the
// client's own digest code, and the reading of its replies.

#include <chrono>
#include <memory>
#include <string>

#include "foundation/digests.h"
#include "foundation/url_encode.h"
#include "platform/text_codec.h"
#include "protocol/login_token.h"
#include "protocol/web_page_token.h"

namespace tx::test {

// The value of `name` in a reply ("a=1&b=2"); empty when absent.
inline std::string Field(const std::string& reply, const std::string& name) {
    size_t start = 0;
    while (start <= reply.size()) {
        size_t end = reply.find('&', start);
        if (end == std::string::npos) {
            end = reply.size();
        }
        const std::string piece = reply.substr(start, end - start);
        if (piece.rfind(name + "=", 0) == 0) {
            return piece.substr(name.size() + 1);
        }
        start = end + 1;
    }
    return {};
}

inline bool HasField(const std::string& reply, const std::string& name) {
    return ("&" + reply).find("&" + name + "=") != std::string::npos;
}

inline std::string Hmac(const std::string& message, const std::string& key) {
    const Result<std::string> digest = HmacSha1Hex(message, key);
    return digest ? digest.value() : std::string();
}

inline std::string NowText() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

// The key of the login token, as the client makes it.
inline std::string LoginTokenKey(const std::string& password, const std::string& userName) {
    return LoginDigestKey(password, userName);
}

inline std::string LoginBody(const std::string& marker, const std::string& userName,
                             const std::string& password, const std::string& myTime) {
    const std::string encodedName = CURLEncode::UrlEncodeBytes(userName);
    const std::string message =
        marker + myTime + "+" + encodedName + "+" + password + "+" + myTime + marker;
    return "action=login&type=windows&username=" + encodedName + "&mytime=" + myTime +
           "&version=1.6&build=Build+1%2E6%2E20260920&use_puturl=1&token=" +
           Hmac(message, LoginTokenKey(password, userName)) +
           "&branding=tembrix&multiupload=1&use_urlencode=1";
}

// The session signing key ("token" mode) the client derives from a login reply.
inline std::string SigningKeyOf(const std::string& marker, const std::string& loginReply,
                                const std::string& userName, const std::string& password) {
    return Hmac(marker + Field(loginReply, "sessionkey") + marker,
                LoginTokenKey(password, userName));
}

// The web page token of `timestamp` (decimal seconds) as the client makes it; empty on failure.
inline std::string PageToken(const std::string& marker, const std::string& userName,
                             const std::string& timestamp, const std::string& signingKey) {
    Result<std::unique_ptr<TextCodec>> codec = MakeTextCodec();
    if (!codec) {
        return {};
    }
    const Result<WebPageToken> token =
        MakeWebPageToken(std::stoll(timestamp), marker, userName, signingKey, *codec.value());
    return token ? token->token : std::string();
}

}  // namespace tx::test

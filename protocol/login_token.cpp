#include "protocol/login_token.h"

#include "foundation/digests.h"
#include "foundation/url_encode.h"

namespace tx {

Result<std::string> PasswordForDigest(std::string_view typedPassword, std::string_view authMode,
                                      const TextCodec& codec) {
    if (authMode == kMd5PasswordMode) {
        return Md5Hex(typedPassword, codec);
    }
    return std::string(typedPassword);
}

std::string UserPart(std::string_view userName) {
    const size_t at = userName.find('@');
    if (at == std::string_view::npos || at == 0) {
        return std::string(userName);
    }
    return std::string(userName.substr(0, at));
}

std::string LoginDigestKey(std::string_view password, std::string_view userName) {
    return std::string(password) + "+" + CURLEncode::UrlEncodeBytes(UserPart(userName));
}

std::string LoginTokenText(const DeploymentSettings& settings, std::string_view myTime,
                           std::string_view userName, std::string_view password) {
    const std::string& marker = settings.loginMarker;
    std::string text = marker;
    text.append(myTime).append("+").append(CURLEncode::UrlEncodeBytes(userName));
    text.append("+").append(password).append("+").append(myTime).append(marker);
    return text;
}

Result<std::string> LoginToken(const DeploymentSettings& settings, std::string_view myTime,
                               std::string_view userName, std::string_view password,
                               const TextCodec& codec) {
    return HmacSha1Hex(LoginTokenText(settings, myTime, userName, password),
                       LoginDigestKey(password, userName), codec);
}

}  // namespace tx

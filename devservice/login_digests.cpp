#include "devservice/login_digests.h"

#include "devservice/digests.h"
#include "devservice/form_codec.h"
#include "devservice/narrow_text.h"

namespace tx::dev {

std::string UserPartOf(std::string_view userName) {
    const size_t at = userName.find('@');
    if (at == std::string_view::npos || at == 0) {
        return std::string(userName);
    }
    return std::string(userName.substr(0, at));
}

std::string LoginTokenKey(std::string_view userName, std::string_view password) {
    return NarrowText(password) + "+" + UrlEncodeBytes(UserPartOf(userName));
}

std::string ExpectedLoginToken(const ServiceSettings& settings, std::string_view userName,
                               std::string_view password, std::string_view myTime) {
    const std::string marker = NarrowText(settings.loginMarker);
    const std::string time(myTime);
    const std::string message = marker + time + "+" + UrlEncodeBytes(userName) + "+" +
                                NarrowText(password) + "+" + time + marker;
    return HmacSha1Hex(message, LoginTokenKey(userName, password));
}

std::string SessionSigningKey(const ServiceSettings& settings, const SigningKeyInputs& inputs) {
    if (inputs.simpleSession) {
        return std::string(inputs.sessionKey.rbegin(), inputs.sessionKey.rend());
    }
    const std::string marker = NarrowText(settings.loginMarker);
    const std::string text = marker + NarrowText(inputs.sessionKey) + marker;
    if (inputs.authMethod == "gphrase") {
        return HmacSha1Hex(text,
                           NarrowText(settings.phrasePrefix + "+" + UserPartOf(inputs.userName)));
    }
    return HmacSha1Hex(text, LoginTokenKey(inputs.userName, inputs.password));
}

std::string PageTokenText(const ServiceSettings& settings, std::string_view userName,
                          std::string_view timestamp) {
    return NarrowText(settings.loginMarker + std::string(userName) + "+" + std::string(timestamp) +
                      settings.loginMarker);
}

}  // namespace tx::dev

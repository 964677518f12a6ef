#include "protocol/session_signing_key.h"

#include <vector>

#include "foundation/digests.h"
#include "foundation/utf8_sequence.h"
#include "protocol/login_token.h"

namespace tx {

std::string ReversedCharacters(std::string_view text) {
    std::vector<std::string_view> characters;
    for (size_t pos = 0; pos < text.size();) {
        const size_t length = DecodeUtf8At(text, pos).length;
        characters.push_back(text.substr(pos, length));
        pos += length;
    }
    std::string reversed;
    reversed.reserve(text.size());
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) {
        reversed.append(*it);
    }
    return reversed;
}

Result<std::string> DeriveSessionSigningKey(const DeploymentSettings& settings,
                                            const SigningKeyInputs& inputs,
                                            const TextCodec& codec) {
    if (inputs.simpleSession) {
        return ReversedCharacters(inputs.sessionKey);
    }
    const std::string text = settings.loginMarker + inputs.sessionKey + settings.loginMarker;
    if (inputs.authMethod == kPhraseAuthMethod) {
        return HmacSha1Hex(text, settings.phrasePrefix + "+" + UserPart(inputs.userName), codec);
    }
    return HmacSha1Hex(text, LoginDigestKey(inputs.password, inputs.userName), codec);
}

}  // namespace tx

#include "protocol/web_page_token.h"

#include "foundation/digests.h"

namespace tx {

Result<WebPageToken> MakeWebPageToken(int64_t localSeconds, std::string_view loginMarker,
                                      std::string_view loginName, std::string_view signingKey,
                                      const TextCodec& codec) {
    WebPageToken result{std::to_string(localSeconds), {}};
    std::string text(loginMarker);
    text += loginName;
    text += "+";
    text += result.timestamp;
    text += loginMarker;
    Result<std::string> token = HmacSha1Hex(text, signingKey, codec);
    if (!token) {
        return token.error();
    }
    result.token = std::move(token).value();
    return result;
}

}  // namespace tx

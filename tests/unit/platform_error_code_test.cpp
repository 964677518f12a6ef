#include "protocol/platform_error_code.h"

#include <gtest/gtest.h>

#include <utility>

namespace tx {
namespace {

TEST(PlatformErrorCodeTest, MapsLibcurlResultsToPlatformNumbers) {
    const std::pair<CURLcode, int> cases[] = {
        {CURLE_OK, 0},
        {CURLE_OPERATION_TIMEDOUT, 12002},
        {CURLE_COULDNT_RESOLVE_HOST, 12007},
        {CURLE_COULDNT_RESOLVE_PROXY, 12007},
        {CURLE_COULDNT_CONNECT, 12029},
        {CURLE_PEER_FAILED_VERIFICATION, 12175},
        {CURLE_SSL_CONNECT_ERROR, 12175},
        {CURLE_SSL_CACERT_BADFILE, 12175},
        {CURLE_UNSUPPORTED_PROTOCOL, 12006},
        {CURLE_URL_MALFORMAT, 12005},
        {CURLE_TOO_MANY_REDIRECTS, 12156},
        {CURLE_GOT_NOTHING, 12030},
        {CURLE_WEIRD_SERVER_REPLY, 12152},
        {CURLE_FAILED_INIT, 12029},
    };
    for (const auto& [code, expected] : cases) {
        EXPECT_EQ(PlatformErrorCode(code), expected) << curl_easy_strerror(code);
    }
}

}  // namespace
}  // namespace tx

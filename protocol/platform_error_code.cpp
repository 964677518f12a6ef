#include "protocol/platform_error_code.h"

namespace tx {
namespace {

bool IsTlsFailure(CURLcode code) {
    switch (code) {
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_ENGINE_INITFAILED:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CLIENTCERT:
            return true;
        default:
            return false;
    }
}

}  // namespace

int PlatformErrorCode(CURLcode code) {
    if (IsTlsFailure(code)) {
        return net_error::kSecureFailure;
    }
    switch (code) {
        case CURLE_OK:
            return 0;
        case CURLE_OPERATION_TIMEDOUT:
            return net_error::kTimeout;
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return net_error::kNameNotResolved;
        case CURLE_URL_MALFORMAT:
            return net_error::kInvalidUrl;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return net_error::kUnrecognizedScheme;
        case CURLE_TOO_MANY_REDIRECTS:
            return net_error::kRedirectFailed;
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
            return net_error::kConnectionAborted;
        case CURLE_WEIRD_SERVER_REPLY:
            return net_error::kInvalidServerResponse;
        default:
            return net_error::kCannotConnect;
    }
}

}  // namespace tx

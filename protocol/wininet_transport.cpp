#include "protocol/wininet_transport.h"

#include <algorithm>
#include <utility>

#include "protocol/curl_post.h"
#include "protocol/platform_error_code.h"

namespace tx {
namespace {

constexpr const char* kLogName = "SendHttpPostUsingWinInetEx (WinInet)";
constexpr const char* kErrorLogName = "SendHttpPostUsingWinInetEx";
constexpr const char* kReplyLogName = "HttpUsingWinInet";
constexpr long kStatusOk = 200;

long OrDefault(long value, long fallback) {
    return value > 0 ? value : fallback;
}

}  // namespace

WinInetTransport::WinInetTransport(const TextCodec& codec, Logger& log, Redactor redact,
                                   std::string caBundle)
    : codec_(codec), log_(log), redact_(std::move(redact)), caBundle_(std::move(caBundle)) {}

HttpResult WinInetTransport::post(const std::string& address, const std::string& narrowBody,
                                  const HttpRequestOptions& options) {
    log_.debugTrace(kLogName, "Sending request to " + redact_(address));
    CurlPost request(address, narrowBody);
    request.setUserAgent(kUserAgent);
    request.setHeaders({kContentType, "Expect:"});
    request.setTimeouts(
        OrDefault(options.connectTimeoutMs, kTimeoutMs),
        OrDefault(std::max(options.sendTimeoutMs, options.receiveTimeoutMs), kTimeoutMs));
    request.setCertificateCheck(options.validateCertificate);
    request.setCertificateAuthorities(caBundle_);
    request.followRedirectsWithinScheme();

    HttpResult result;
    const CURLcode code = request.perform();
    result.httpStatus = static_cast<int>(request.status());
    if (code != CURLE_OK) {
        result.errorCode = PlatformErrorCode(code);
        log_.trace(kErrorLogName, "CInternetException: " + request.errorText(code));
        log_.trace(kErrorLogName, "\nError " + std::to_string(result.errorCode) +
                                      " has occurred while HttpSendRequest");
    } else if (result.httpStatus == kStatusOk) {
        result.ok = true;
        result.reply = codec_.widen(request.body());
        log_.debugTrace(kReplyLogName, "Received: " + redact_(result.reply));
    }
    log_.debugTrace(kLogName, "Return value " + std::to_string(result.ok ? 1 : 0) +
                                  " (nHttpStatus=" + std::to_string(result.httpStatus) +
                                  ")(Time used: " + std::to_string(request.elapsedMs()) + " ms)");
    return result;
}

}  // namespace tx

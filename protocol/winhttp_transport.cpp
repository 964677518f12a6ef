#include "protocol/winhttp_transport.h"

#include <algorithm>
#include <utility>

#include "foundation/ascii_text.h"
#include "foundation/utf8_sequence.h"
#include "protocol/curl_post.h"
#include "protocol/platform_error_code.h"

namespace tx {
namespace {

long OrDefault(long value, long fallback) {
    return value > 0 ? value : fallback;
}

// Failures before the request went out, which another attempt may get past.
bool RequestNotSent(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_CONNECT:
        case CURLE_SEND_ERROR:
            return true;
        default:
            return false;
    }
}

bool IsWellFormedUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char read = DecodeUtf8At(text, pos);
        if (!read.valid) {
            return false;
        }
        pos += read.length;
    }
    return true;
}

// The charset parameter of a Content-Type value, lower case and without quotes.
std::string CharsetOf(std::string_view contentType) {
    const std::string lower = ToLowerAscii(contentType);
    const size_t found = lower.find("charset=");
    if (found == std::string::npos) {
        return {};
    }
    std::string_view value = std::string_view(lower).substr(found + 8);
    value = Trim(value.substr(0, value.find(';')));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

}  // namespace

std::string DecodeResponseBody(std::string_view body, std::string_view contentType,
                               const TextCodec& codec) {
    if (StartsWith(CharsetOf(contentType), "utf-8") && IsWellFormedUtf8(body)) {
        return std::string(body);
    }
    return codec.widen(body);
}

WinHttpTransport::WinHttpTransport(const TextCodec& codec, ProxySource proxy, std::string caBundle)
    : codec_(codec), proxy_(std::move(proxy)), caBundle_(std::move(caBundle)) {}

HttpResult WinHttpTransport::post(const std::string& address, const std::string& narrowBody,
                                  const HttpRequestOptions& options) {
    CurlPost request(address, narrowBody);
    request.setUserAgent(kUserAgent);
    // libcurl writes "Content-Length: <bytes>" itself, so that it is left out when a redirect
    // turns the request into a GET.
    request.setHeaders({"Content-Type: application/x-www-form-urlencoded", "Expect:"});
    request.setTimeouts(OrDefault(options.connectTimeoutMs, kConnectTimeoutMs),
                        std::max(OrDefault(options.sendTimeoutMs, kSendTimeoutMs),
                                 OrDefault(options.receiveTimeoutMs, kReceiveTimeoutMs)));
    request.setCertificateCheck(options.validateCertificate);
    request.setCertificateAuthorities(caBundle_);
    request.followRedirectsWithinScheme();
    if (proxy_) {
        request.setProxy(proxy_());
    }

    CURLcode code = request.perform();
    for (int attempt = 1; attempt < kMaxAttempts && RequestNotSent(code); ++attempt) {
        code = request.perform();
    }
    HttpResult result;
    result.httpStatus = static_cast<int>(request.status());
    if (code != CURLE_OK) {
        result.errorCode = PlatformErrorCode(code);
        return result;
    }
    result.ok = true;
    result.reply = DecodeResponseBody(request.body(), request.contentType(), codec_);
    return result;
}

}  // namespace tx

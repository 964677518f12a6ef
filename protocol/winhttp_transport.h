#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/text_codec.h"
#include "protocol/http_transport.h"
#include "protocol/proxy_settings.h"

namespace tx {

// Gives the explicit proxy for one request (normally gSetWinHttpClientProxy over the settings).
using ProxySource = std::function<ProxySettings()>;

// The "winhttp" transport: 60 s to connect, 30 s for each wait while sending or receiving, no
// limit on name resolution, redirects followed within the address's scheme, the explicit proxy
// when one is set (else the environment's), up to three attempts to get the request out. A
// response with any status counts as received. A non-empty `caBundle` (a PEM file) replaces the
// system's certificate authorities.
class WinHttpTransport final : public HttpTransport {
  public:
    static constexpr const char* kUserAgent = "WinHttpClient";
    static constexpr long kConnectTimeoutMs = 60000;
    static constexpr long kSendTimeoutMs = 30000;
    static constexpr long kReceiveTimeoutMs = 30000;
    static constexpr int kMaxAttempts = 3;

    explicit WinHttpTransport(const TextCodec& codec, ProxySource proxy = {},
                              std::string caBundle = {});

    HttpVariation variation() const override { return HttpVariation::WinHttp; }
    HttpResult post(const std::string& address, const std::string& narrowBody,
                    const HttpRequestOptions& options) override;

  private:
    const TextCodec& codec_;
    ProxySource proxy_;
    std::string caBundle_;
};

// A response body as UTF-8: taken as UTF-8 when the Content-Type's charset begins with "utf-8"
// (any case) and the bytes are well-formed, else widened from the code page.
std::string DecodeResponseBody(std::string_view body, std::string_view contentType,
                               const TextCodec& codec);

}  // namespace tx

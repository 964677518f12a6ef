#pragma once

#include <string>

#include "foundation/logger.h"
#include "platform/text_codec.h"
#include "protocol/http_transport.h"
#include "protocol/redaction.h"

namespace tx {

// The "wininet" transport: the environment's proxy (http_proxy, https_proxy, no_proxy), 60 s
// for connecting and for each wait for data, and only status 200 counts. The reply arrives in
// the code page and is widened to UTF-8. Logged replies pass through `redact` first. A non-empty
// `caBundle` (a PEM file) replaces the system's certificate authorities.
class WinInetTransport final : public HttpTransport {
  public:
    static constexpr const char* kUserAgent = "Tembrix Client (Windows)";
    static constexpr const char* kContentType = "Content-Type: application/x-www-form-urlencoded";
    static constexpr long kTimeoutMs = 60000;

    WinInetTransport(const TextCodec& codec, Logger& log, Redactor redact = RedactSecrets,
                     std::string caBundle = {});

    HttpVariation variation() const override { return HttpVariation::WinInet; }
    HttpResult post(const std::string& address, const std::string& narrowBody,
                    const HttpRequestOptions& options) override;

  private:
    const TextCodec& codec_;
    Logger& log_;
    Redactor redact_;
    std::string caBundle_;
};

}  // namespace tx

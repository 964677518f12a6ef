#pragma once

#include <string>

#include "foundation/server_info.h"

namespace tx {

// The outcome of one POST.
struct HttpResult {
    // The exchange completed ("wininet": and the status was 200).
    bool ok = false;
    // The response's status code, 0 when none was received.
    int httpStatus = 0;
    // The platform error number of the failed step (12002 time-out, 12007 name not resolved,
    // 12029 cannot connect, 12175 TLS failure), 0 when none failed.
    int errorCode = 0;
    // The response body as UTF-8 text; empty unless ok.
    std::string reply;
};

// What one POST needs besides the address and the body.
struct HttpRequestOptions {
    bool validateCertificate = true;
    // Raised for slow requests (the task list); milliseconds, 0 keeps the transport's default.
    long connectTimeoutMs = 0;
    long sendTimeoutMs = 0;
    long receiveTimeoutMs = 0;
};

// Posts a form-encoded body (narrow text) to a dispatcher address. Each call is self-contained:
// no connection, session or cookie is kept between calls, so any thread may post.
class HttpTransport {
  public:
    virtual ~HttpTransport() = default;
    virtual HttpVariation variation() const = 0;
    virtual HttpResult post(const std::string& address, const std::string& narrowBody,
                            const HttpRequestOptions& options) = 0;
};

}  // namespace tx

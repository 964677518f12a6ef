#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/logger.h"
#include "foundation/server_info.h"
#include "platform/result.h"
#include "platform/text_codec.h"
#include "protocol/http_transport.h"
#include "protocol/reply_fields.h"
#include "protocol/request_fields.h"
#include "protocol/session_values.h"
#include "protocol/signing_texts.h"

namespace tx {

// The two transports of the client.
struct Transports {
    HttpTransport& winInet;
    HttpTransport& winHttp;
};

// Where a request goes and how: the current dispatcher address, the session's certificate check
// and the HTTP variation in force.
struct RequestTarget {
    std::string address;
    bool validateCertificate = true;
    HttpVariation variation = HttpVariation::WinInet;
};

// WinINet when the request follows the HTTP variation and the variation is "wininet", else
// WinHTTP.
HttpTransport& ChooseTransport(const Transports& transports, bool followsVariation,
                               HttpVariation variation);

// One request that follows the standard sequence. `function` is the name its lines are logged
// under ("DoGetProject"); failure lines go under the same name in square brackets.
struct StandardRequest {
    std::string function;
    // Debug trace line before anything else ("About to retrieve projects"); empty for none.
    std::string intention;
    // The body up to and including "&auth=".
    std::string bodyBeforeAuth;
    SigningTextSource signing;
    // Appended after the `auth` value ("&fetch_thirdparty=0"); may be empty.
    std::string fieldsAfterAuth;
    // The text of the debug trace line that shows the body about to be sent, which follows it:
    // "Before sending HTTP request to retrieve projects: ".
    std::string beforeSendingLine;
    // Main log line when the request gets no reply ("Get projects unsuccessfully").
    std::string failureLine;
    // Debug trace line when WinHTTP gets no reply ("Request to get projects failed").
    std::string winHttpFailedLine;
    // False: always WinHTTP.
    bool followsVariation = true;
    // Time-outs of the WinHTTP send; the certificate check comes from the target.
    HttpRequestOptions winHttpOptions;
    int winHttpAttempts = 1;
    // Told after every WinHTTP attempt (attempt counted from 0, whether it got a reply).
    std::function<void(int attempt, bool ok)> onWinHttpAttempt;
};

// Sends the client's requests: signs them with the session values, logs the standard lines
// (bodies with their secrets hidden) and posts them with the transport the request calls for.
class RequestSender {
  public:
    RequestSender(Transports transports, const SessionValues& session, const TextCodec& codec,
                  Logger& log);

    // The standard sequence: the reply text, or a failure when no reply came. The failure's
    // code is the HTTP status (WinINet) or the transport's error code (WinHTTP).
    Result<std::string> send(const RequestTarget& target, const StandardRequest& request) const;

    // Posts `body` signed over its whole narrow text, with the transport of the HTTP variation;
    // true exactly when the reply's `statuscode` is "1".
    bool doSendRequestToServer(const RequestTarget& target, std::string_view body) const;

    // Posts the fields of `request` (see SerializeRequestFields), signed over
    // `fixedRequestText`, followed by "&none=1". Fills `reply` from any reply that came and
    // `httpStatus` with the HTTP status (WinINet) or, when WinHTTP got no reply, its error code;
    // true exactly when the reply's `statuscode` is "1".
    bool doGenericRequestToServer(const std::string& address, bool useWinInet,
                                  bool validateCertificate, int& httpStatus,
                                  const RequestFields& request, ReplyFieldMap& reply,
                                  std::string_view fixedRequestText) const;

  private:
    Result<std::string> signedBody(const StandardRequest& request) const;
    HttpResult postWithWinInet(std::string_view function, const std::string& address,
                               const std::string& narrowBody, bool validateCertificate) const;
    HttpResult postWithWinHttp(const std::string& address, const std::string& narrowBody,
                               const StandardRequest& request, bool validateCertificate) const;
    Result<std::string> sendStandard(const RequestTarget& target, const StandardRequest& request,
                                     const std::string& body) const;
    // The post of doSendRequestToServer; the reply, or nullopt when none came.
    std::optional<std::string> postReport(const RequestTarget& target,
                                          const std::string& body) const;
    // The post of doGenericRequestToServer; sets `httpStatus` as that function describes.
    std::optional<std::string> postGeneric(const std::string& address, bool useWinInet,
                                           bool validateCertificate, const std::string& narrowBody,
                                           int& httpStatus) const;

    Transports transports_;
    const SessionValues& session_;
    const TextCodec& codec_;
    Logger& log_;
};

}  // namespace tx

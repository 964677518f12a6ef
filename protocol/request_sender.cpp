#include "protocol/request_sender.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "protocol/redaction.h"
#include "protocol/scramble_request.h"
#include "protocol/wininet_post.h"

namespace tx {
namespace {

constexpr std::string_view kSendFunction = "doSendRequestToServer";
constexpr std::string_view kGenericFunction = "doGenericRequestToServer";
constexpr std::string_view kStatusField = "statuscode";

// Every body that goes to a log passes through here first.
std::string Loggable(std::string_view body) {
    return RedactSecrets(body);
}

bool SendsWithWinInet(bool followsVariation, HttpVariation variation) {
    return followsVariation && variation == HttpVariation::WinInet;
}

HttpRequestOptions DefaultOptions(bool validateCertificate) {
    HttpRequestOptions options;
    options.validateCertificate = validateCertificate;
    return options;
}

std::string Scrambled(std::string_view body) {
    std::string out;
    ScrambleRequest(body, out);
    return out;
}

}  // namespace

HttpTransport& ChooseTransport(const Transports& transports, bool followsVariation,
                               HttpVariation variation) {
    return SendsWithWinInet(followsVariation, variation) ? transports.winInet : transports.winHttp;
}

RequestSender::RequestSender(Transports transports, const SessionValues& session,
                             const TextCodec& codec, Logger& log)
    : transports_(transports), session_(session), codec_(codec), log_(log) {}

Result<std::string> RequestSender::send(const RequestTarget& target,
                                        const StandardRequest& request) const {
    if (!request.intention.empty()) {
        log_.debugTrace(request.function, request.intention);
    }
    Result<std::string> body = signedBody(request);
    if (!body) {
        log_.main(BracketedFunction(request.function), request.failureLine);
        return body.error();
    }
    return sendStandard(target, request, *body);
}

Result<std::string> RequestSender::signedBody(const StandardRequest& request) const {
    log_.debugTrace(request.function, "Prepare authentication token");
    const std::string signingText =
        SigningTextFor(request.signing, session_.userId(), request.bodyBeforeAuth);
    const Result<std::string> auth = session_.Authenticate(signingText);
    if (!auth) {
        return auth.error();
    }
    std::string body = request.bodyBeforeAuth + *auth + request.fieldsAfterAuth;
    log_.debugTrace(request.function, "constructed authentication token");
    return body;
}

Result<std::string> RequestSender::sendStandard(const RequestTarget& target,
                                                const StandardRequest& request,
                                                const std::string& body) const {
    const std::string& function = request.function;
    log_.debugTrace(function, "Prepare to scramble data: " + Loggable(body));
    const std::string scrambled = Scrambled(body);
    log_.debugTrace(function, request.beforeSendingLine + Loggable(scrambled));
    const std::string narrowBody = codec_.narrow(scrambled);

    if (SendsWithWinInet(request.followsVariation, target.variation)) {
        HttpResult result =
            postWithWinInet(function, target.address, narrowBody, target.validateCertificate);
        if (!result.ok) {
            log_.main(BracketedFunction(function), request.failureLine);
            return Error{request.failureLine, result.httpStatus};
        }
        return std::move(result.reply);
    }
    HttpResult result =
        postWithWinHttp(target.address, narrowBody, request, target.validateCertificate);
    if (!result.ok) {
        log_.main(BracketedFunction(function), request.failureLine);
        log_.debugTrace(function, request.winHttpFailedLine);
        return Error{request.failureLine, result.errorCode};
    }
    return std::move(result.reply);
}

HttpResult RequestSender::postWithWinInet(std::string_view function, const std::string& address,
                                          const std::string& narrowBody,
                                          bool validateCertificate) const {
    return PostWithWinInet(transports_.winInet, log_, {function, false}, address, narrowBody,
                           validateCertificate);
}

HttpResult RequestSender::postWithWinHttp(const std::string& address, const std::string& narrowBody,
                                          const StandardRequest& request,
                                          bool validateCertificate) const {
    HttpRequestOptions options = request.winHttpOptions;
    options.validateCertificate = validateCertificate;
    const int attempts = std::max(1, request.winHttpAttempts);
    HttpResult result;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        result = transports_.winHttp.post(address, narrowBody, options);
        if (request.onWinHttpAttempt) {
            request.onWinHttpAttempt(attempt, result.ok);
        }
        if (result.ok) {
            break;
        }
    }
    return result;
}

bool RequestSender::doSendRequestToServer(const RequestTarget& target,
                                          std::string_view body) const {
    const std::string bracketed = BracketedFunction(kSendFunction);
    const Result<std::string> auth = session_.Authenticate(body);
    if (!auth) {
        log_.main(bracketed, "doSendRequestToServer unsuccessfully (" + auth.message() + ")");
        return false;
    }
    const std::optional<std::string> reply =
        postReport(target, Scrambled(std::string(body) + "&auth=" + *auth));
    if (!reply) {
        return false;
    }
    const std::string status = FindField(*reply, kStatusField);
    if (status != "1") {
        log_.main(bracketed, "Send Request to server unsuccessfully (status=" + status + ")");
        return false;
    }
    log_.main(bracketed, "Send request to server successfully");
    return true;
}

std::optional<std::string> RequestSender::postReport(const RequestTarget& target,
                                                     const std::string& body) const {
    const std::string bracketed = BracketedFunction(kSendFunction);
    const std::string narrowBody = codec_.narrow(body);
    if (SendsWithWinInet(true, target.variation)) {
        HttpResult result =
            postWithWinInet(kSendFunction, target.address, narrowBody, target.validateCertificate);
        if (!result.ok) {
            log_.main(bracketed, "doSendRequestToServer unsuccessfully");
            return std::nullopt;
        }
        return std::move(result.reply);
    }
    log_.debugTrace(kSendFunction, "PostData=" + Loggable(body));
    HttpResult result = transports_.winHttp.post(target.address, narrowBody,
                                                 DefaultOptions(target.validateCertificate));
    if (!result.ok) {
        log_.main(bracketed, "Send request to server unsuccessfully (winhttp_status=0)");
        return std::nullopt;
    }
    return std::move(result.reply);
}

bool RequestSender::doGenericRequestToServer(const std::string& address, bool useWinInet,
                                             bool validateCertificate, int& httpStatus,
                                             const RequestFields& request, ReplyFieldMap& reply,
                                             std::string_view fixedRequestText) const {
    const std::string bracketed = BracketedFunction(kGenericFunction);
    const Result<std::string> auth = session_.Authenticate(fixedRequestText);
    if (!auth) {
        log_.main(bracketed, "Request to server unsuccessfully (" + auth.message() + ")");
        return false;
    }
    const std::string body =
        Scrambled(SerializeRequestFields(request) + "&auth=" + *auth + "&none=1");
    log_.debugTrace(kGenericFunction, "PostData=" + Loggable(body));
    const std::optional<std::string> replyText =
        postGeneric(address, useWinInet, validateCertificate, codec_.narrow(body), httpStatus);
    if (!replyText) {
        return false;
    }
    reply = ParseFields(*replyText);
    const std::string status = MapField(reply, kStatusField);
    if (status != "1") {
        log_.main(bracketed, "Request to server unsuccessfully (status=" + status + ")");
        return false;
    }
    log_.main(bracketed, "Request to server successfully");
    return true;
}

std::optional<std::string> RequestSender::postGeneric(const std::string& address, bool useWinInet,
                                                      bool validateCertificate,
                                                      const std::string& narrowBody,
                                                      int& httpStatus) const {
    if (useWinInet) {
        HttpResult result =
            postWithWinInet(kGenericFunction, address, narrowBody, validateCertificate);
        httpStatus = result.httpStatus;
        return result.ok ? std::optional(std::move(result.reply)) : std::nullopt;
    }
    HttpResult result =
        transports_.winHttp.post(address, narrowBody, DefaultOptions(validateCertificate));
    if (!result.ok) {
        httpStatus = result.errorCode;
        log_.main(
            BracketedFunction(kGenericFunction),
            "Request to server unsuccessfully (winhttp_status=" + std::to_string(httpStatus) + ")");
        return std::nullopt;
    }
    httpStatus = result.httpStatus;
    return std::move(result.reply);
}

}  // namespace tx

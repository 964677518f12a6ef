#include "protocol/session_post.h"

#include "protocol/scramble_request.h"

namespace tx {
namespace {

void TraceLine(Logger& log, bool toDebugTrace, std::string_view function,
               std::string_view message) {
    if (toDebugTrace) {
        log.debugTrace(function, message);
    } else {
        log.trace(function, message);
    }
}

}  // namespace

std::string WinInetInvalidStatusLine(const HttpResult& result) {
    return "(WinInet) Receive **Invalid Status** (HttpStatus=" + std::to_string(result.httpStatus) +
           " LastError=" + std::to_string(result.errorCode) + ")";
}

std::string BracketedFunction(std::string_view function) {
    return "[" + std::string(function) + "]";
}

HttpResult PostSessionBody(const SessionServices& services, const std::string& address,
                           bool validateCertificate, bool useWinInet, const SessionPostLog& log,
                           const std::string& body) {
    std::string scrambled;
    ScrambleRequest(body, scrambled);
    const std::string narrowBody = services.codec.narrow(scrambled);
    HttpRequestOptions options;
    options.validateCertificate = validateCertificate;
    if (!useWinInet) {
        return services.transports.winHttp.post(address, narrowBody, options);
    }
    HttpResult result = services.transports.winInet.post(address, narrowBody, options);
    TraceLine(services.log, log.winInetLinesToDebugTrace, log.function,
              "After SendHttpPostUsingWinInet, status=" + std::to_string(result.ok ? 1 : 0));
    if (!result.ok) {
        const std::string line = WinInetInvalidStatusLine(result);
        const std::string bracketed = BracketedFunction(log.function);
        services.log.main(bracketed, line);
        TraceLine(services.log, log.winInetLinesToDebugTrace, bracketed, line);
    }
    return result;
}

}  // namespace tx

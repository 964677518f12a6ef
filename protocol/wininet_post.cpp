#include "protocol/wininet_post.h"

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

std::string InvalidStatusLine(const HttpResult& result) {
    return "(WinInet) Receive **Invalid Status** (HttpStatus=" + std::to_string(result.httpStatus) +
           " LastError=" + std::to_string(result.errorCode) + ")";
}

}  // namespace

std::string BracketedFunction(std::string_view function) {
    std::string text = "[";
    text.append(function).append("]");
    return text;
}

HttpResult PostWithWinInet(HttpTransport& winInet, Logger& log, WinInetPostLines lines,
                           const std::string& address, const std::string& narrowBody,
                           bool validateCertificate) {
    HttpRequestOptions options;
    options.validateCertificate = validateCertificate;
    HttpResult result = winInet.post(address, narrowBody, options);
    TraceLine(log, lines.toDebugTrace, lines.function,
              "After SendHttpPostUsingWinInet, status=" + std::to_string(result.ok ? 1 : 0));
    if (!result.ok) {
        const std::string line = InvalidStatusLine(result);
        const std::string bracketed = BracketedFunction(lines.function);
        log.main(bracketed, line);
        TraceLine(log, lines.toDebugTrace, bracketed, line);
    }
    return result;
}

}  // namespace tx

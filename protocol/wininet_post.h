#pragma once

#include <string>
#include <string_view>

#include "foundation/logger.h"
#include "protocol/http_transport.h"

namespace tx {

// The name the lines of a WinINet post are logged under, and where its trace lines go.
struct WinInetPostLines {
    std::string_view function;
    // The trace lines go to the debug trace instead of the trace.
    bool toDebugTrace = false;
};

// `function` in square brackets.
std::string BracketedFunction(std::string_view function);

// Posts the already narrowed `narrowBody` to `address` with `winInet`, the default time-outs and
// the given certificate check. Logs "After SendHttpPostUsingWinInet, status=%d" under the
// function and, when the post failed, "(WinInet) Receive **Invalid Status** (HttpStatus=%d
// LastError=%ld)" under the bracketed function to the main log and the trace.
HttpResult PostWithWinInet(HttpTransport& winInet, Logger& log, WinInetPostLines lines,
                           const std::string& address, const std::string& narrowBody,
                           bool validateCertificate);

}  // namespace tx

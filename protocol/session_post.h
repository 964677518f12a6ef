#pragma once

#include <string>

#include "protocol/http_transport.h"
#include "protocol/session_services.h"

namespace tx {

// How a hand-built session request reports its WinINet post.
struct SessionPostLog {
    // The name the lines are logged under; failure lines use it in square brackets.
    std::string function;
    // The trace lines of a WinINet post go to the debug trace instead of the trace.
    bool winInetLinesToDebugTrace = false;
};

// Scrambles `body`, narrows it and posts it to `target`'s address with the session's certificate
// check and the default time-outs: with WinINet when `useWinInet`, else with WinHTTP (one
// attempt). A WinINet post logs "After SendHttpPostUsingWinInet, status=%d" and, when it failed,
// the invalid status line to the main log and the trace; a WinHTTP post logs nothing.
HttpResult PostSessionBody(const SessionServices& services, const std::string& address,
                           bool validateCertificate, bool useWinInet, const SessionPostLog& log,
                           const std::string& body);

}  // namespace tx

#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "foundation/logger.h"
#include "foundation/server_info.h"
#include "foundation/user_operation_sink.h"

namespace tx {

// One login request to `dispatcher` over `variation`: 1 logged in, 0 refused, -1 no usable reply.
using LoginAttempt = std::function<int(const std::string& dispatcher, HttpVariation variation)>;

struct LoginTransportOutcome {
    int result = -1;
    // The variation every later request uses: the one that logged in, else the configured one.
    HttpVariation variation = HttpVariation::WinInet;
    // The address the last login attempt went to. Later requests do not use it: they go to
    // LoginRequest::target(), which load balancing may have moved elsewhere.
    std::string currentDispatcher;
};

// Tries the primary, then each non-empty backup with the configured variation, and when none
// gave a usable reply all of them again with the other variation ("Switch to %s" is recorded as
// a "login" user operation). Addresses are used as configured: a failed https login never falls
// back to plain http.
LoginTransportOutcome RunLoginTransportProcedure(const std::array<std::string, 3>& dispatchers,
                                                 HttpVariation configured,
                                                 const LoginAttempt& login,
                                                 UserOperationSink& operations, Logger& log);

// Checks a dispatcher address; true when the server answered the ping.
using PingServer = std::function<bool(const std::string& dispatcher)>;

// Applies the login reply's `lb_url` value: an empty value changes nothing and gives false.
// Otherwise the current address moves to "<lbUrl>/vud3/dispatcher.php" (recorded as a "ch_host"
// user operation), which is pinged; when the ping fails the address goes back to what it was.
// Gives true whenever `lbUrl` was not empty.
bool ProcessLoadBalanceURL(std::string_view lbUrl, std::string& currentDispatcher,
                           const PingServer& ping, UserOperationSink& operations, Logger& log);

}  // namespace tx

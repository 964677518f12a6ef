#pragma once

#include "foundation/logger.h"
#include "foundation/server_info.h"
#include "foundation/user_operation_sink.h"
#include "protocol/login_outcome.h"
#include "protocol/login_request.h"

namespace tx {

// The network part of the login button: one login at the test installation, else the login
// transport procedure over every server and transport. Blocks until the last reply or time-out,
// so it runs off the GUI thread; the login request must have its credentials and certificate
// check already. The outcome is that of the last login made.
LoginOutcome RunLoginWork(LoginRequest& login, const ServerInfo& server,
                          UserOperationSink& operations, Logger& log);

}  // namespace tx

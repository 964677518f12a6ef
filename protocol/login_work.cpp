#include "protocol/login_work.h"

#include <string>
#include <utility>

#include "protocol/login_transport.h"

namespace tx {

LoginOutcome RunLoginWork(LoginRequest& login, const ServerInfo& server,
                          UserOperationSink& operations, Logger& log) {
    const std::string current = login.target().address;
    if (IsTestInstallation(login.deployment(), current)) {
        return login.LogIn(current, server.variation);
    }
    LoginOutcome last;
    const LoginAttempt attempt = [&login, &last](const std::string& dispatcher,
                                                 HttpVariation variation) {
        last = login.LogIn(dispatcher, variation);
        return last.result;
    };
    RunLoginTransportProcedure(server.dispatchers, server.variation, attempt, operations, log);
    return last;
}

}  // namespace tx

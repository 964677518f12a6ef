#include "protocol/login_transport.h"

#include "foundation/ascii_text.h"

namespace tx {
namespace {

constexpr const char* kLoginLogName = "Login";
constexpr int kNoUsableReply = -1;

HttpVariation OtherVariation(HttpVariation variation) {
    return variation == HttpVariation::WinInet ? HttpVariation::WinHttp : HttpVariation::WinInet;
}

// The primary, then each non-empty backup while no usable reply came.
int AttemptAllServers(const std::array<std::string, 3>& dispatchers, HttpVariation variation,
                      const LoginAttempt& login, std::string& current) {
    current = dispatchers[0];
    int result = login(current, variation);
    for (size_t backup = 1; backup < dispatchers.size() && result == kNoUsableReply; ++backup) {
        if (!dispatchers[backup].empty()) {
            current = dispatchers[backup];
            result = login(current, variation);
        }
    }
    return result;
}

// "host" of "https://host/path"; anything else stays whole.
std::string ShownHost(std::string_view lbUrl) {
    constexpr std::string_view kSecure = "https://";
    if (!StartsWith(lbUrl, kSecure)) {
        return std::string(lbUrl);
    }
    const std::string_view rest = lbUrl.substr(kSecure.size());
    return std::string(rest.substr(0, rest.find('/')));
}

}  // namespace

LoginTransportOutcome RunLoginTransportProcedure(const std::array<std::string, 3>& dispatchers,
                                                 HttpVariation configured,
                                                 const LoginAttempt& login,
                                                 UserOperationSink& operations, Logger& log) {
    LoginTransportOutcome outcome;
    HttpVariation variation = configured;
    log.trace(kLoginLogName, std::string("Log in (using ") + HttpVariationName(variation) + ")");
    outcome.result = AttemptAllServers(dispatchers, variation, login, outcome.currentDispatcher);
    if (outcome.result == kNoUsableReply) {
        variation = OtherVariation(variation);
        const std::string note = std::string("Switch to ") + HttpVariationName(variation);
        operations.addUserOperation("login", note);
        log.trace(kLoginLogName, note);
        outcome.result =
            AttemptAllServers(dispatchers, variation, login, outcome.currentDispatcher);
    }
    outcome.variation = outcome.result == 1 ? variation : configured;
    return outcome;
}

bool ProcessLoadBalanceURL(std::string_view lbUrl, std::string& currentDispatcher,
                           const PingServer& ping, UserOperationSink& operations, Logger& log) {
    if (lbUrl.empty()) {
        return false;
    }
    // A session that went out over https never moves to an address without it.
    if (StartsWith(ToLowerAscii(currentDispatcher), "https://") &&
        !StartsWith(ToLowerAscii(lbUrl), "https://")) {
        log.trace("[ProcessLoadBalanceURL]",
                  "Load balancing address refused, it is not https: " + std::string(lbUrl));
        return false;
    }
    const std::string remembered = currentDispatcher;
    currentDispatcher = std::string(lbUrl) + "/vud3/dispatcher.php";
    log.trace("[ProcessLoadBalanceURL]", "==> Load balancing : " + currentDispatcher);
    operations.addUserOperation("ch_host", "Changed the host to " + ShownHost(lbUrl));

    const bool answered = ping(currentDispatcher);
    log.trace("[LogIn]", "Ping load balancing server " + currentDispatcher +
                             " (ValidateCert=1), status=" + std::to_string(answered ? 1 : 0));
    if (!answered) {
        currentDispatcher = remembered;
        log.trace("[LogIn]", "Fall back to server " + remembered);
    }
    return true;
}

}  // namespace tx

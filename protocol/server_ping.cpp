#include "protocol/server_ping.h"

#include <cstdint>
#include <optional>
#include <utility>

#include "foundation/decimal_number.h"
#include "protocol/redaction.h"
#include "protocol/reply_fields.h"
#include "protocol/session_post.h"
#include "protocol/user_time_auth.h"
#include "protocol/wininet_post.h"

namespace tx {
namespace {

constexpr std::string_view kFunction = "doPingServer";
constexpr std::string_view kSyncFunction = "[doSyncTimeFromServer]";

}  // namespace

ServerPing::ServerPing(const SessionServices& services, ServerClockControl& clock)
    : services_(services), clock_(clock) {}

Result<std::string> ServerPing::body() const {
    const Result<UserTimeAuth> head = SignUserAndTime(services_.session);
    if (!head) {
        return head.error();
    }
    return "action=ping&type=windows&userid=" + head->userId + "&mytime=" + head->myTime +
           "&auth=" + head->auth;
}

bool ServerPing::doPingServer(const std::string& address, bool useWinInet, bool validateCertificate,
                              bool synchronise, int& errorCode) const {
    const std::string bracketed = BracketedFunction(kFunction);
    const Result<std::string> request = body();
    if (!request) {
        services_.log.trace(bracketed, "Ping server unsuccessfully (" + request.message() + ")");
        return false;
    }
    std::string reply;
    if (!post(address, useWinInet, validateCertificate, *request, reply, errorCode)) {
        return false;
    }
    const std::string status = FindField(reply, "statuscode");
    if (status != "1") {
        services_.log.trace(bracketed, "Ping server unsuccessfully (status=" + status + ")");
        return false;
    }
    services_.log.trace(bracketed, "Ping server successfully");
    const std::string serverTime = FindField(reply, "servertime");
    if (synchronise && !serverTime.empty()) {
        synchroniseClock(serverTime);
    }
    return true;
}

bool ServerPing::post(const std::string& address, bool useWinInet, bool validateCertificate,
                      const std::string& body, std::string& reply, int& errorCode) const {
    if (!useWinInet) {
        services_.log.debugTrace(kFunction, "PostData=" + RedactSecrets(body));
    }
    HttpResult result = PostSessionBody(services_, address, validateCertificate, useWinInet,
                                        {std::string(kFunction), true}, body);
    if (!result.ok) {
        errorCode = useWinInet ? result.httpStatus : result.errorCode;
        if (!useWinInet) {
            services_.log.debugTrace(BracketedFunction(kFunction),
                                     "Ping server unsuccessfully (winhttp_status=0)");
        }
        return false;
    }
    reply = std::move(result.reply);
    return true;
}

void ServerPing::synchroniseClock(const std::string& serverTime) const {
    const std::optional<std::int64_t> seconds = DecimalNumber<std::int64_t>(serverTime);
    if (!seconds) {
        // A reading that is not a number would move the clock to 1970; keep the clock instead.
        services_.log.trace(BracketedFunction(kFunction),
                            "Ignored a server time that is not a number: " + serverTime);
        return;
    }
    clock_.NS_SetServerReferenceTime(*seconds);
}

bool ServerPing::doSyncTimeFromServer(const std::string& address, bool useWinInet,
                                      bool validateCertificate, int& errorCode) const {
    services_.log.trace(kSyncFunction, "Start to sync time from server");
    const bool synced = doPingServer(address, useWinInet, validateCertificate, true, errorCode);
    services_.log.trace(kSyncFunction, "Finish to sync time from server");
    return synced;
}

}  // namespace tx

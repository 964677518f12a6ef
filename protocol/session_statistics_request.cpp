#include "protocol/session_statistics_request.h"

#include "protocol/reply_fields.h"
#include "protocol/session_post.h"
#include "protocol/user_time_auth.h"

namespace tx {
namespace {

constexpr std::string_view kFunction = "[GetStats]";

Result<std::string> StatisticsBody(const SessionValues& session) {
    const Result<UserTimeAuth> head = SignUserAndTime(session);
    if (!head) {
        return head.error();
    }
    return "action=getstats&userid=" + head->userId + "&mytime=" + head->myTime +
           "&session=" + session.SessionTag() + "&auth=" + head->auth;
}

SessionStatistics StatisticsOf(std::string_view reply) {
    return SessionStatistics{
        FindField(reply, "timezone_offset"),
        FindField(reply, "total_active_minutes"),
        FindField(reply, "total_inactive_minutes"),
        FindField(reply, "session_active_minutes"),
        FindField(reply, "session_inactive_minutes"),
        FindField(reply, "num_projects"),
        FindField(reply, "num_sessions"),
    };
}

}  // namespace

Result<SessionStatistics> GetStats(const SessionServices& services, const RequestTarget& target) {
    const Result<std::string> body = StatisticsBody(services.session);
    if (!body) {
        services.log.main(kFunction, "Get stats unsuccessfully (" + body.message() + ")");
        return body.error();
    }
    const HttpResult result =
        PostSessionBody(services, target.address, target.validateCertificate, false, {}, *body);
    if (!result.ok) {
        const std::string line = "Get stats unsuccessfully (http_status=0)";
        services.log.main(kFunction, line);
        return Error{line, result.errorCode};
    }
    const std::string status = FindField(result.reply, "statuscode");
    if (status != "1") {
        const std::string line = "Get stats unsuccessfully (status=" + status + ")";
        services.log.main(kFunction, line);
        return Error{line, 0};
    }
    return StatisticsOf(result.reply);
}

}  // namespace tx

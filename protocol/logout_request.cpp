#include "protocol/logout_request.h"

#include "protocol/reply_fields.h"
#include "protocol/session_post.h"
#include "protocol/user_time_auth.h"

namespace tx {
namespace {

constexpr std::string_view kFunction = "[gDoLogout]";

// The XML texts go in as they are, without percent-encoding.
Result<std::string> LogoutBody(const SessionValues& session, const LogoutHistories& histories) {
    const Result<UserTimeAuth> head = SignUserAndTime(session);
    if (!head) {
        return head.error();
    }
    return "action=logout&use_server_time=1&userid=" + head->userId + "&mytime=" + head->myTime +
           "&auth=" + head->auth + "&session=" + session.SessionTag() +
           "&activityhistory_xml=" + histories.activityHistoryXml +
           "&useroperationhistory_xml=" + histories.userOperationHistoryXml;
}

}  // namespace

bool gDoLogout(const SessionServices& services, const RequestTarget& target,
               const LogoutHistories& histories) {
    const Result<std::string> body = LogoutBody(services.session, histories);
    if (!body) {
        services.log.main(kFunction, "Cannot log out from the server (" + body.message() + ")");
        return false;
    }
    const HttpResult result =
        PostSessionBody(services, target.address, target.validateCertificate, false, {}, *body);
    if (!result.ok) {
        services.log.main(kFunction, "Cannot log out from the server (HTTP error)");
        return false;
    }
    if (FindField(result.reply, "statuscode") != "1") {
        services.log.main(kFunction, "Cannot log out from the server successfully.");
        return false;
    }
    services.log.main(kFunction, "Log out from server successfully");
    return true;
}

}  // namespace tx

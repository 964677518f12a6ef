#include "protocol/project_list_request.h"

#include <string>
#include <utility>

#include "protocol/project_messages.h"
#include "protocol/redaction.h"
#include "protocol/reply_fields.h"
#include "protocol/status_code.h"

namespace tx {
namespace {

constexpr const char* kFunction = "DoGetProject";
constexpr const char* kBracketed = "[DoGetProject]";
constexpr const char* kRefreshFunction = "[DoGetProjectDuringLoggingTime]";

StandardRequest ProjectListRequest(const SessionValues& session) {
    StandardRequest request;
    request.function = kFunction;
    request.intention = "About to retrieve projects";
    request.bodyBeforeAuth = "action=getproject&type=windows&userid=" + session.userId() +
                             "&mytime=" + session.MyTime() + "&auth=";
    request.signing.kind = SigningTextKind::BodySection;
    request.beforeSendingLine = "Before sending HTTP request to retrieve projects: ";
    request.failureLine = "Get projects unsuccessfully";
    request.winHttpFailedLine = "Request to get projects failed";
    return request;
}

// True for `statuscode` "1"; a refusal is noted in `outcome`.
bool AcceptProjectReply(const ProjectRequestContext& context, const std::string& reply,
                        ProjectRequestOutcome& outcome) {
    const std::string status = FindField(reply, "statuscode");
    if (ClassifyStatusCode(status) == StatusCode::UpgradeOrSystemMessage) {
        outcome.systemMessageReply = reply;
        return false;
    }
    if (ClassifyStatusCode(status) != StatusCode::Success) {
        context.log.main(kBracketed, "get projects unsuccessfully");
        outcome.warning = ProjectWarning{ProjectListRefusedText(FindField(reply, "reason")),
                                         project_text::kErrorTitle};
        return false;
    }
    context.log.main(kBracketed, "Get projects successfully");
    context.log.debugTrace(kBracketed, "Get projects successfully");
    context.log.debugTrace(kBracketed, "Reply => " + RedactSecrets(reply));
    return true;
}

void LogCarryOver(const RefreshCarryOver& carried, Logger& log) {
    log.debugTrace(kRefreshFunction, carried.currentProjectKept
                                         ? "The current selected project still exists in the list"
                                         : "The current selected project does not exist in the "
                                           "list anymore");
    if (carried.hadCurrentTask) {
        log.debugTrace(kRefreshFunction,
                       carried.currentTaskKept
                           ? "The current selected activity still exists in the project"
                           : "The current selected activity does not exist in the project anymore");
    }
}

}  // namespace

ProjectListOutcome DoGetProject(const ProjectRequestContext& context) {
    ProjectListOutcome outcome;
    const Result<std::string> reply =
        context.sender.send(context.target(), ProjectListRequest(context.session));
    if (!reply || !AcceptProjectReply(context, *reply, outcome)) {
        return outcome;
    }
    outcome.list = ParseProjectList(FindField(*reply, "project"),
                                    FindField(*reply, "project_now_allowed"), context.codec);
    LogProjectList(outcome.list, context.log);
    outcome.ok = true;
    return outcome;
}

ProjectRequestOutcome RefreshProjectsBeforeLogging(const ProjectRequestContext& context) {
    ProjectListOutcome fetched = DoGetProject(context);
    if (fetched.ok) {
        context.state.replaceList(std::move(fetched.list));
    }
    return fetched;
}

InSessionRefreshOutcome DoGetProjectDuringLoggingTime(const ProjectRequestContext& context) {
    ProjectListOutcome fetched = DoGetProject(context);
    InSessionRefreshOutcome outcome;
    static_cast<ProjectRequestOutcome&>(outcome) = fetched;
    if (!fetched.ok) {
        return outcome;
    }
    const RefreshCarryOver carried = context.state.adoptRefreshedList(std::move(fetched.list));
    LogCarryOver(carried, context.log);
    context.log.debugTrace(kRefreshFunction, "UPDATED PROJECT LIST");
    LogProjectList(context.state.projects(), context.log);
    outcome.code = carried.currentProjectKept ? 0 : kCurrentProjectGoneCode;
    return outcome;
}

}  // namespace tx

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

bool AcceptProjectReply(const ProjectRequestContext& context, const std::string& reply) {
    const std::string status = FindField(reply, "statuscode");
    if (ClassifyStatusCode(status) == StatusCode::UpgradeOrSystemMessage) {
        context.hooks.handleSystemMessage(reply);
        return false;
    }
    if (ClassifyStatusCode(status) != StatusCode::Success) {
        context.log.main(kBracketed, "get projects unsuccessfully");
        context.ui.showWarning(ProjectListRefusedText(FindField(reply, "reason")),
                               project_text::kErrorTitle);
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

bool DoGetProject(const ProjectRequestContext& context, ProjectList& out) {
    const Result<std::string> reply =
        context.sender.send(context.target(), ProjectListRequest(context.session));
    if (!reply || !AcceptProjectReply(context, *reply)) {
        return false;
    }
    out = ParseProjectList(FindField(*reply, "project"), FindField(*reply, "project_now_allowed"),
                           context.codec);
    LogProjectList(out, context.log);
    return true;
}

bool RefreshProjectsBeforeLogging(const ProjectRequestContext& context) {
    ProjectList list;
    if (!DoGetProject(context, list)) {
        return false;
    }
    context.state.replaceList(std::move(list));
    return true;
}

Result<int> DoGetProjectDuringLoggingTime(const ProjectRequestContext& context) {
    ProjectList list;
    if (!DoGetProject(context, list)) {
        return Error{"Get projects unsuccessfully"};
    }
    const RefreshCarryOver carried = context.state.adoptRefreshedList(std::move(list));
    LogCarryOver(carried, context.log);
    context.log.debugTrace(kRefreshFunction, "UPDATED PROJECT LIST");
    LogProjectList(context.state.projects(), context.log);
    return carried.currentProjectKept ? 0 : kCurrentProjectGoneCode;
}

}  // namespace tx

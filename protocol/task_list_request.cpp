#include "protocol/task_list_request.h"

#include <optional>
#include <string>

#include "foundation/config_keys.h"
#include "foundation/config_values.h"
#include "foundation/url_encode.h"
#include "protocol/project_messages.h"
#include "protocol/project_options.h"
#include "protocol/reply_fields.h"
#include "protocol/status_code.h"
#include "protocol/task_list.h"

namespace tx {
namespace {

constexpr const char* kFunction = "GetActivity";
constexpr const char* kBracketed = "[GetActivity]";
constexpr const char* kResultFunction = "[GetTask]";

constexpr long kConnectTimeoutMs = 120000;
constexpr long kSendTimeoutMs = 60000;
constexpr long kReceiveTimeoutMs = 60000;
constexpr int kAttempts = 3;

StandardRequest TaskListRequest(const ProjectRequestContext& context, const std::string& projectId,
                                bool fetchThirdParty) {
    Logger& log = context.log;
    for (const char* line :
         {"About to retrieve activities", "Check whether there is an existing activity",
          "Check the current timestamp"}) {
        log.debugTrace(kFunction, line);
    }
    StandardRequest request;
    request.function = kFunction;
    request.bodyBeforeAuth = "action=getactivity&type=windows&userid=" + context.session.userId() +
                             "&projectid=" + projectId + "&mytime=" + context.session.MyTime() +
                             "&auth=";
    log.debugTrace(kFunction, "Construct basic request string");
    request.signing.kind = SigningTextKind::BodySection;
    request.fieldsAfterAuth = fetchThirdParty ? "" : "&fetch_thirdparty=0";
    request.beforeSendingLine = "Before sending HTTP request to retrieve activities: ";
    request.failureLine = "Get tasks unsuccessfully";
    request.winHttpFailedLine = "Request to get tasks failed";
    request.winHttpOptions.connectTimeoutMs = kConnectTimeoutMs;
    request.winHttpOptions.sendTimeoutMs = kSendTimeoutMs;
    request.winHttpOptions.receiveTimeoutMs = kReceiveTimeoutMs;
    request.winHttpAttempts = kAttempts;
    request.onWinHttpAttempt = [&log](int attempt, bool ok) {
        const std::string line = "Get tasks (num_try=" + std::to_string(attempt) +
                                 ") status=" + std::to_string(ok ? 1 : 0);
        log.debugTrace(kBracketed, line);
        log.main(kBracketed, line);
    };
    return request;
}

void ReportRefusal(const ProjectRequestContext& context, const std::string& reply,
                   StatusCode status, ProjectRequestOutcome& outcome) {
    context.log.main(kResultFunction, "get tasks unsuccessfully");
    outcome.warning =
        ProjectWarning{TaskListRefusedText(FindField(reply, "reason")), project_text::kErrorTitle};
    if (status == StatusCode::ProjectDeleted) {
        outcome.dataException = ProjectDataException::ProjectDeleted;
    } else if (status == StatusCode::RemovedFromProject) {
        outcome.dataException = ProjectDataException::RemovedFromProject;
    }
}

// The reply's `statuscode`; true for "1". A refusal is noted in `outcome`.
bool AcceptTaskReply(const ProjectRequestContext& context, const std::string& reply,
                     ProjectRequestOutcome& outcome) {
    const StatusCode status = ClassifyStatusCode(FindField(reply, "statuscode"));
    if (status == StatusCode::UpgradeOrSystemMessage) {
        outcome.systemMessageReply = reply;
        return false;
    }
    if (status != StatusCode::Success) {
        ReportRefusal(context, reply, status, outcome);
        return false;
    }
    context.log.main(kResultFunction, "Get tasks successfully");
    context.log.debugTrace(kResultFunction, "Get tasks successfully");
    return true;
}

// False when the reply reports an application exception, which `outcome` then hands on.
bool NoAppException(const ProjectRequestContext& context, const std::string& reply,
                    ProjectRequestOutcome& outcome) {
    const int code = ParseNumber(FindField(reply, "exception_code"), 0);
    if (code < 1) {
        return true;
    }
    const std::string message = CURLEncode::UrlDecode(FindField(reply, "exception_message"));
    outcome.appException = ReportedAppException{code, message};
    context.log.main("[OnGetActivity]",
                     "Exception occurred when retrieving tasks (exception_code: " +
                         std::to_string(code) + ", exception_message: " + message);
    return false;
}

void ApplyTaskReply(const ProjectRequestContext& context, const std::string& reply,
                    ProjectRecord& project, bool& multipleScreenshots) {
    project.settings.canAddTasks = ParseYesNo(FindField(reply, "canaddtask"), false);
    const std::vector<std::string> alwaysActive =
        ParseTaskIds(FindField(reply, "activity_always_active"));
    TaskList tasks = ParseTaskList(FindField(reply, "activity"), alwaysActive, context.codec);
    ProcessPrivacyOptions(reply, project.settings, multipleScreenshots, context.log);
    ApplyCaptureOptions(reply, project.settings);
    project.tasks = WithDefaultTask(std::move(tasks));
}

std::optional<TaskListReplaced> ApplyToProject(const ProjectRequestContext& context,
                                               const std::string& reply, size_t projectIndex,
                                               const std::string& projectId) {
    std::optional<TaskListReplaced> replaced = context.state.updateTaskList(
        projectIndex, projectId, [&](ProjectRecord& project, bool& multipleScreenshots) {
            ApplyTaskReply(context, reply, project, multipleScreenshots);
        });
    if (!replaced) {
        context.log.main(kBracketed, "The project is no longer in the project list");
    }
    return replaced;
}

// What a successful task list reply did to the project; nullopt on any failure, which
// `outcome` then describes.
std::optional<TaskListReplaced> FetchTasks(const ProjectRequestContext& context,
                                           size_t projectIndex, const std::string& projectId,
                                           TaskListOutcome& outcome) {
    const bool fetchThirdParty = context.config.readYesNo(cfg::kThirdPartyFetch, true);
    const Result<std::string> reply =
        context.sender.send(context.target(), TaskListRequest(context, projectId, fetchThirdParty));
    if (!reply || !AcceptTaskReply(context, *reply, outcome) ||
        !NoAppException(context, *reply, outcome)) {
        return std::nullopt;
    }
    if (!ParseYesNo(FindField(*reply, "has_valid_task"), true)) {
        return std::nullopt;
    }
    outcome.tokenRefresh = ParseNumber(FindField(*reply, "refresh_token"), 0);
    return ApplyToProject(context, *reply, projectIndex, projectId);
}

}  // namespace

TaskListOutcome GetActivity(const ProjectRequestContext& context, size_t projectIndex) {
    TaskListOutcome outcome;
    const std::optional<ProjectRecord> project = context.state.project(projectIndex);
    if (!project) {
        return outcome;
    }
    const std::optional<TaskListReplaced> replaced =
        FetchTasks(context, projectIndex, project->id, outcome);
    context.log.debugTrace(kFunction, "[GetActivity] DoGetActivity(), need_refresh_token=" +
                                          std::to_string(outcome.tokenRefresh));
    if (!replaced) {
        return outcome;
    }
    outcome.warning = ReplacedCurrentTaskWarning(*replaced);
    outcome.ok = true;
    return outcome;
}

}  // namespace tx

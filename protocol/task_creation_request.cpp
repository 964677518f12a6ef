#include "protocol/task_creation_request.h"

#include <optional>

#include "foundation/byte_list.h"
#include "protocol/project_messages.h"
#include "protocol/redaction.h"
#include "protocol/reply_fields.h"
#include "protocol/status_code.h"
#include "protocol/task_list.h"

namespace tx {
namespace {

constexpr const char* kFunction = "CreateActivity";
constexpr const char* kBracketed = "[CreateActivity]";

StandardRequest TaskCreationRequest(const ProjectRequestContext& context,
                                    const std::string& projectId, std::string_view name,
                                    std::string_view description) {
    context.log.debugTrace(kFunction, "About to creat activity (name=" + std::string(name) +
                                          " description=" + std::string(description) + ")");
    context.log.debugTrace(kFunction, "Check whether there is an existing activity");
    StandardRequest request;
    request.function = kFunction;
    request.bodyBeforeAuth =
        "action=createactivity&type=windows&userid=" + context.session.userId() +
        "&projectid=" + projectId + "&mytime=" + context.session.MyTime() +
        "&name=" + ByteList(name) + "&auth=";
    request.signing.kind = SigningTextKind::BodySection;
    request.fieldsAfterAuth = "&description=" + ByteList(description);
    request.beforeSendingLine = "Before sending HTTP request to create activity: ";
    request.failureLine = "Create task unsuccessfully";
    request.winHttpFailedLine = "Request to create task failed";
    return request;
}

// True for `statuscode` "1"; a refusal is noted in `outcome`.
bool AcceptCreationReply(const ProjectRequestContext& context, const std::string& reply,
                         ProjectRequestOutcome& outcome) {
    if (ClassifyStatusCode(FindField(reply, "statuscode")) != StatusCode::Success) {
        context.log.main(kBracketed, "create task unsuccessfully");
        outcome.warning = ProjectWarning{TaskCreationRefusedText(FindField(reply, "reason")),
                                         project_text::kErrorTitle};
        return false;
    }
    return true;
}

std::optional<TaskListReplaced> ReplaceTasks(const ProjectRequestContext& context,
                                             const std::string& reply, size_t projectIndex,
                                             const std::string& projectId) {
    TaskList tasks =
        WithDefaultTask(ParseTaskList(FindField(reply, "activity"), {}, context.codec));
    std::optional<TaskListReplaced> replaced = context.state.updateTaskList(
        projectIndex, projectId,
        [&tasks](ProjectRecord& project, bool&) { project.tasks = std::move(tasks); });
    if (!replaced) {
        context.log.main(kBracketed, "The project is no longer in the project list");
    }
    return replaced;
}

}  // namespace

TaskCreationOutcome CreateActivity(const ProjectRequestContext& context, std::string_view name,
                                   std::string_view description) {
    TaskCreationOutcome outcome;
    const std::optional<size_t> index = context.state.projectBeingEditedIndex();
    const std::optional<ProjectRecord> project =
        index ? context.state.project(*index) : std::nullopt;
    if (!project) {
        context.log.main(kBracketed, "No project is being edited");
        return outcome;
    }
    const Result<std::string> reply = context.sender.send(
        context.target(), TaskCreationRequest(context, project->id, name, description));
    if (!reply) {
        return outcome;
    }
    context.log.debugTrace(kFunction, "Received Reply " + RedactSecrets(*reply));
    if (!AcceptCreationReply(context, *reply, outcome)) {
        return outcome;
    }
    const std::string createdId = FindField(*reply, "newid");
    context.log.main(kBracketed, "Create tasks successfully, new task ID " + createdId);
    const std::optional<TaskListReplaced> replaced =
        ReplaceTasks(context, *reply, *index, project->id);
    if (!replaced) {
        return outcome;
    }
    outcome.warning = ReplacedCurrentTaskWarning(*replaced);
    outcome.newId = createdId;
    outcome.ok = true;
    return outcome;
}

}  // namespace tx

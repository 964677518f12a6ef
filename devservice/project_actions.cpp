// Projects and tasks: the project list, the task list and task creation.

#include "devservice/dispatcher.h"
#include "devservice/form_codec.h"
#include "devservice/project_lists.h"
#include "devservice/refusal_reasons.h"
#include "devservice/reply_text.h"

namespace tx::dev {
namespace {}  // namespace

std::string Dispatcher::getProject(const FormBody& /*body*/, const UserRow& user) {
    return ReplyText(kStatusOk).add(ProjectListFields(db_.projectsOf(user.id))).text();
}

std::string Dispatcher::getActivity(const FormBody& body, const UserRow& user) {
    const std::string projectId = body.value("projectid");
    const std::optional<ProjectRow> project = db_.project(projectId);
    if (!project) {
        return Refusal(kStatusProjectDeleted, "0");
    }
    if (!db_.isMember(user.id, projectId)) {
        return Refusal(kStatusNotInProject, "0");
    }
    const std::vector<TaskRow> tasks = db_.tasksOf(projectId);
    ReplyText reply(kStatusOk);
    reply.add("activity", TaskListField(tasks))
        .add("activity_always_active", AlwaysActiveField(tasks));
    return reply.add(project->replyFields).text();
}

std::string Dispatcher::createActivity(const FormBody& body, const UserRow& user) {
    const std::string projectId = body.value("projectid");
    const std::optional<ProjectRow> project = db_.project(projectId);
    if (!project || !db_.isMember(user.id, projectId)) {
        return Refusal(kStatusRefused, kReasonTaskNotCreated);
    }
    if (FindField(project->replyFields, "canaddtask") != "1") {
        return Refusal(kStatusRefused, kReasonNoTaskPermission);
    }
    const std::optional<std::string> name = DecodeByteList(body.rawValue("name"));
    if (!name || name->empty()) {
        return Refusal(kStatusRefused, kReasonEmptyTaskName);
    }
    for (const TaskRow& task : db_.tasksOf(projectId)) {
        if (task.name == *name) {
            return Refusal(kStatusRefused, kReasonTaskExists);
        }
    }
    const Result<std::string> newId = db_.addTask(projectId, *name);
    if (!newId) {
        return Refusal(kStatusRefused, kReasonTaskNotCreated);
    }
    return ReplyText(kStatusOk)
        .add("newid", *newId)
        .add("activity", TaskListField(db_.tasksOf(projectId)))
        .text();
}

}  // namespace tx::dev

#include "engine/project_request_steps.h"

#include <memory>
#include <utility>

#include "engine/work_then_step.h"
#include "protocol/project_list_request.h"
#include "protocol/task_creation_request.h"
#include "protocol/task_list_request.h"

namespace tx {
namespace {

void RaiseDataException(ProjectDataException exception, ProjectSessionHooks& hooks) {
    switch (exception) {
        case ProjectDataException::ProjectDeleted:
            hooks.projectDeleted();
            break;
        case ProjectDataException::RemovedFromProject:
            hooks.removedFromProject();
            break;
        case ProjectDataException::None:
            break;
    }
}

}  // namespace

void FinishProjectRequest(const ProjectRequestOutcome& outcome, SessionUi& ui,
                          ProjectSessionHooks& hooks, std::function<void()> next) {
    if (outcome.systemMessageReply) {
        hooks.handleSystemMessage(*outcome.systemMessageReply);
    }
    if (outcome.appException) {
        hooks.storeAppException(outcome.appException->code, outcome.appException->message);
    }
    auto afterWarning = [exception = outcome.dataException, &hooks, next = std::move(next)] {
        RaiseDataException(exception, hooks);
        if (next) {
            next();
        }
    };
    if (!outcome.warning) {
        afterWarning();
        return;
    }
    ui.showMessageBox(
        MessageBox{outcome.warning->text, outcome.warning->title, BoxIcon::Warning, BoxButtons::Ok},
        [afterWarning = std::move(afterWarning)](BoxAnswer) { afterWarning(); });
}

template <class Outcome>
void ProjectRequestSteps::run(std::function<Outcome(const ProjectRequestContext&)> work,
                              std::function<void(const Outcome&)> done) {
    RunWorkThenStep(
        p_.runner, p_.loop, [context = context_, work = std::move(work)] { return work(context); },
        lifetime_.guard([this, done = std::move(done)](Outcome outcome) {
            // The outcome lives in the box's answer until the user has closed it.
            auto kept = std::make_shared<const Outcome>(std::move(outcome));
            FinishProjectRequest(*kept, p_.ui, p_.hooks, lifetime_.guard([kept, done] {
                if (done) {
                    done(*kept);
                }
            }));
        }));
}

void ProjectRequestSteps::getProject(std::function<void(const ProjectListOutcome&)> done) {
    run<ProjectListOutcome>(DoGetProject, std::move(done));
}

void ProjectRequestSteps::refreshBeforeLogging(
    std::function<void(const ProjectRequestOutcome&)> done) {
    run<ProjectRequestOutcome>(RefreshProjectsBeforeLogging, std::move(done));
}

void ProjectRequestSteps::refreshDuringLoggingTime(
    std::function<void(const InSessionRefreshOutcome&)> done) {
    run<InSessionRefreshOutcome>(DoGetProjectDuringLoggingTime, std::move(done));
}

void ProjectRequestSteps::getActivity(size_t projectIndex,
                                      std::function<void(const TaskListOutcome&)> done) {
    run<TaskListOutcome>(
        [projectIndex](const ProjectRequestContext& context) {
            return GetActivity(context, projectIndex);
        },
        std::move(done));
}

void ProjectRequestSteps::createActivity(std::string name, std::string description,
                                         std::function<void(const TaskCreationOutcome&)> done) {
    run<TaskCreationOutcome>(
        [name = std::move(name),
         description = std::move(description)](const ProjectRequestContext& context) {
            return CreateActivity(context, name, description);
        },
        std::move(done));
}

}  // namespace tx

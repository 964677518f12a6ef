#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>

#include "engine/event_loop.h"
#include "engine/session_ui.h"
#include "engine/step_lifetime.h"
#include "engine/task_runner.h"
#include "protocol/project_request_context.h"
#include "protocol/project_request_outcome.h"
#include "protocol/project_session_hooks.h"

namespace tx {

// Acts on what a project or task request found, on the session's loop and in the order the
// request found it: the system message of a `statuscode` "9" reply goes to the session, an
// application exception is stored, the warning is shown and, once the user has closed it, the
// data exception is raised; `next` runs last.
void FinishProjectRequest(const ProjectRequestOutcome& outcome, SessionUi& ui,
                          ProjectSessionHooks& hooks, std::function<void()> next);

// What the project and task requests' steps work with.
struct ProjectStepParts {
    TaskRunner& runner;
    EventLoop& loop;
    SessionUi& ui;
    ProjectSessionHooks& hooks;
};

// The project and task requests of the project, task and add-task dialogs. Each request runs on
// the task runner; its outcome comes back to the loop, where FinishProjectRequest shows what it
// must and then `done` gets the outcome. Steps and box answers that come back after this object
// has gone are dropped.
class ProjectRequestSteps {
  public:
    ProjectRequestSteps(ProjectRequestContext context, ProjectStepParts parts)
        : context_(std::move(context)), p_(parts) {}
    ProjectRequestSteps(const ProjectRequestSteps&) = delete;
    ProjectRequestSteps& operator=(const ProjectRequestSteps&) = delete;

    // The project list, handed out without changing the session's list.
    void getProject(std::function<void(const ProjectListOutcome&)> done);
    // The project dialog's refresh before logging has started.
    void refreshBeforeLogging(std::function<void(const ProjectRequestOutcome&)> done);
    // The project dialog's refresh while a session runs.
    void refreshDuringLoggingTime(std::function<void(const InSessionRefreshOutcome&)> done);
    // The task list of the project at `projectIndex`.
    void getActivity(size_t projectIndex, std::function<void(const TaskListOutcome&)> done);
    // A new task in the project being edited.
    void createActivity(std::string name, std::string description,
                        std::function<void(const TaskCreationOutcome&)> done);

  private:
    template <class Outcome>
    void run(std::function<Outcome(const ProjectRequestContext&)> work,
             std::function<void(const Outcome&)> done);

    ProjectRequestContext context_;
    ProjectStepParts p_;
    StepLifetime lifetime_;
};

}  // namespace tx

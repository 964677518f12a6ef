#pragma once

#include <string>
#include <string_view>

#include "protocol/project_request_context.h"
#include "protocol/project_request_outcome.h"

namespace tx {

// The task creation request ("createactivity") for the project being edited; `name` and
// `description` travel as byte lists. On success the outcome holds the reply's `newid` and the
// project's task list is replaced by the reply's `activity` (the default task when empty; no task
// always-active); when the project is the current project and its current task is gone, the first
// task becomes current and the outcome holds the warning that tells the user. A refusal leaves
// the warning "Cannot create task." with the reason and the task list as it was. Not ok on any
// failure, also when no project is being edited. Shows nothing itself.
TaskCreationOutcome CreateActivity(const ProjectRequestContext& context, std::string_view name,
                                   std::string_view description);

}  // namespace tx

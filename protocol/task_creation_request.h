#pragma once

#include <string>
#include <string_view>

#include "protocol/project_request_context.h"

namespace tx {

// The task creation request ("createactivity") for the project being edited; `name` and
// `description` travel as byte lists. On success `newId` gets the reply's `newid` and the
// project's task list is replaced by the reply's `activity` (the default task when empty; no task
// always-active); when the project is the current project and its current task is gone, the first
// task becomes current and the user is told. A refusal shows "Cannot create task." with the
// reason and leaves the task list as it was. False on any failure, also when no project is being
// edited.
bool CreateActivity(const ProjectRequestContext& context, std::string_view name,
                    std::string_view description, std::string& newId);

}  // namespace tx

#pragma once

#include <cstddef>

#include "protocol/project_request_context.h"
#include "protocol/project_request_outcome.h"

namespace tx {

// The task list request ("getactivity") for the project at `projectIndex` of the project list.
//
// On success the record's task list is replaced by the reply's `activity` (the default task when
// it is empty), its settings are set from `canaddtask`, the privacy options and the capture
// options, and the outcome's token refresh flag is `refresh_token`. When the record is the
// current project and its current task is gone, the first task becomes current and the outcome
// holds the warning that tells the user.
//
// Not ok, with the list unchanged, when no reply came; on `statuscode` "9" (handed on for the
// session's system message handling); on any other refusal (the warning "Cannot retrieve the
// task list.", then for "5" and "6" the data exception); on an application exception in the
// reply (handed on for the session to store); when `has_valid_task` is no; and when the record
// is no longer in the list. Shows nothing itself.
TaskListOutcome GetActivity(const ProjectRequestContext& context, size_t projectIndex);

}  // namespace tx

#pragma once

#include <cstddef>

#include "protocol/project_request_context.h"

namespace tx {

// The task list request ("getactivity") for the project at `projectIndex` of the project list.
//
// On success the record's task list is replaced by the reply's `activity` (the default task when
// it is empty), its settings are set from `canaddtask`, the privacy options and the capture
// options, and `tokenRefresh` gets `refresh_token`. When the record is the current project and its
// current task is gone, the first task becomes current and the user is told.
//
// Fails, with the list unchanged, when no reply came; on `statuscode` "9" (the session's system
// message handling); on any other refusal ("Cannot retrieve the task list.", then for "5" and "6"
// the session's data exception); on an application exception in the reply (stored in the
// session); when `has_valid_task` is no; and when the record is no longer in the list.
bool GetActivity(const ProjectRequestContext& context, size_t projectIndex, int& tokenRefresh);

}  // namespace tx

#pragma once

#include "platform/result.h"
#include "protocol/project_list.h"
#include "protocol/project_request_context.h"

namespace tx {

// The code the in-session refresh gives when the current project is no longer listed.
inline constexpr int kCurrentProjectGoneCode = 100061;

// The project list request ("getproject"). On success `out` gets the parsed list of the reply's
// `project` and `project_now_allowed`, which is also traced. A `statuscode` of "9" goes to the
// session's system message handling; any other refusal shows "Cannot retrieve the project
// list." with the reason's code. False on any failure, `out` then unchanged.
bool DoGetProject(const ProjectRequestContext& context, ProjectList& out);

// The refresh before logging has started: a fetched list replaces the project list, carrying
// nothing over. False (the list untouched) when the fetch failed.
bool RefreshProjectsBeforeLogging(const ProjectRequestContext& context);

// The refresh while a session runs: task lists and settings carry over by project id, then the
// current project, the current task and the project being edited are looked up again in the new
// list. 0 when the current project is still listed as active, kCurrentProjectGoneCode when not; a
// failure (the list untouched) when the fetch failed.
Result<int> DoGetProjectDuringLoggingTime(const ProjectRequestContext& context);

}  // namespace tx

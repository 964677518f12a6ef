#pragma once

#include "protocol/project_list.h"
#include "protocol/project_request_context.h"
#include "protocol/project_request_outcome.h"

namespace tx {

// The code the in-session refresh gives when the current project is no longer listed.
inline constexpr int kCurrentProjectGoneCode = 100061;

// The project list request ("getproject"). On success the outcome holds the parsed list of the
// reply's `project` and `project_now_allowed`, which is also traced. A `statuscode` of "9" is
// handed on for the session's system message handling; any other refusal leaves the warning
// "Cannot retrieve the project list." with the reason's code. Shows nothing itself.
ProjectListOutcome DoGetProject(const ProjectRequestContext& context);

// The refresh before logging has started: a fetched list replaces the project list, carrying
// nothing over. Not ok (the list untouched) when the fetch failed.
ProjectRequestOutcome RefreshProjectsBeforeLogging(const ProjectRequestContext& context);

// The refresh while a session runs: task lists and settings carry over by project id, then the
// current project, the current task and the project being edited are looked up again in the new
// list. Its code is 0 when the current project is still listed as active,
// kCurrentProjectGoneCode when not; not ok (the list untouched) when the fetch failed.
InSessionRefreshOutcome DoGetProjectDuringLoggingTime(const ProjectRequestContext& context);

}  // namespace tx

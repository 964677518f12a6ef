#pragma once

#include <optional>
#include <string>

#include "protocol/project_list.h"

namespace tx {

// A message box with a warning icon that a project or task request leaves for the user.
struct ProjectWarning {
    std::string text;
    std::string title;
    bool operator==(const ProjectWarning&) const = default;
};

// The data exception of a refused task list reply.
enum class ProjectDataException { None, ProjectDeleted, RemovedFromProject };

// An application exception that a task list reply reported.
struct ReportedAppException {
    int code = 0;
    std::string message;
    bool operator==(const ReportedAppException&) const = default;
};

// What a project or task request found, for the session to act on once the request is over:
// a reply with `statuscode` "9" for the system message handling, an application exception to
// store, a warning to show and, once the user has closed it, a data exception to raise. The
// request itself shows nothing.
struct ProjectRequestOutcome {
    bool ok = false;
    std::optional<std::string> systemMessageReply;
    std::optional<ReportedAppException> appException;
    std::optional<ProjectWarning> warning;
    ProjectDataException dataException = ProjectDataException::None;
};

// The project list request: on success the parsed list.
struct ProjectListOutcome : ProjectRequestOutcome {
    ProjectList list;
};

// The in-session refresh: on success 0 when the current project is still listed as active,
// kCurrentProjectGoneCode when not.
struct InSessionRefreshOutcome : ProjectRequestOutcome {
    int code = 0;
};

// The task list request: on success the reply's `refresh_token` (0 otherwise).
struct TaskListOutcome : ProjectRequestOutcome {
    int tokenRefresh = 0;
};

// The task creation request: on success the reply's `newid`.
struct TaskCreationOutcome : ProjectRequestOutcome {
    std::string newId;
};

}  // namespace tx

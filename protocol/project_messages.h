#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "protocol/project_request_outcome.h"
#include "protocol/project_state.h"

namespace tx {

// The texts the project and task requests show the user.

namespace project_text {
inline constexpr const char* kErrorTitle = "Error";
inline constexpr const char* kWarningTitle = "Warning";
}  // namespace project_text

// "Cannot retrieve the project list.\nCode: <reason>\n\nPlease try again later."
std::string ProjectListRefusedText(std::string_view reason);

// "Cannot retrieve the task list.", the third-party explanation for reason 400007, then the code.
std::string TaskListRefusedText(std::string_view reason);

// "Cannot create task.", the explanation of the reason when it has one, then the code.
std::string TaskCreationRefusedText(std::string_view reason);

// The warning that the current task has gone and `taskName` is now the current task.
std::string ReplacedCurrentTaskText(std::string_view taskName);

// ReplacedCurrentTaskText with the title "Warning" when the replacement moved the current task to
// another one; none otherwise.
std::optional<ProjectWarning> ReplacedCurrentTaskWarning(const TaskListReplaced& replaced);

}  // namespace tx

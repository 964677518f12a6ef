#pragma once

#include <string>
#include <vector>

#include "devservice/service_database.h"

namespace tx::dev {

// `project`, `project_config`, `project_now_allowed` and `project_config_not_allowed` of the
// login and project list replies: active projects in the first pair, the others in the second.
ReplyFields ProjectListFields(const std::vector<ProjectRow>& projects);

// `activity`: "id:name" items joined with ";".
std::string TaskListField(const std::vector<TaskRow>& tasks);

// `activity_always_active`: the ids of the always-active tasks joined with ";".
std::string AlwaysActiveField(const std::vector<TaskRow>& tasks);

}  // namespace tx::dev

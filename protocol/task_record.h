#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tx {

// One task of a project's task list.
struct TaskRecord {
    // Sent as `activityid`.
    std::string id;
    std::string name;
    // What the user typed for this task in the task dialog; empty until then.
    std::string details;
    // The task's slots count as active whatever the input.
    bool alwaysActive = false;

    friend bool operator==(const TaskRecord&, const TaskRecord&) = default;
};

using TaskList = std::vector<TaskRecord>;

// The task a list holds when the service returns none: id "0", "(Default Activity)".
TaskRecord DefaultTask();

// `tasks` itself, or a list of the default task alone when it is empty.
TaskList WithDefaultTask(TaskList tasks);

// The position of the first task whose id is `id`.
std::optional<size_t> FindTask(const TaskList& tasks, std::string_view id);

}  // namespace tx

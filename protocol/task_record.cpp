#include "protocol/task_record.h"

#include <utility>

namespace tx {

TaskRecord DefaultTask() {
    return TaskRecord{"0", "(Default Activity)", "", false};
}

TaskList WithDefaultTask(TaskList tasks) {
    if (tasks.empty()) {
        tasks.push_back(DefaultTask());
    }
    return tasks;
}

std::optional<size_t> FindTask(const TaskList& tasks, std::string_view id) {
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i].id == id) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace tx

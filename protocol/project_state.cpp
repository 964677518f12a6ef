#include "protocol/project_state.h"

#include <utility>

#include "protocol/project_options.h"

namespace tx {
namespace {

std::optional<size_t> FindProject(const ProjectList& list, std::string_view id, bool activeOnly) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id && (!activeOnly || list[i].active)) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

void ProjectState::replaceList(ProjectList list) {
    std::lock_guard lock(mutex_);
    list_ = std::move(list);
    current_.reset();
    edited_.reset();
    currentTask_.reset();
}

RefreshCarryOver ProjectState::adoptRefreshedList(ProjectList list) {
    std::lock_guard lock(mutex_);
    const SelectedIds selected = selectedIds();
    moveCarriedValues(list);
    list_ = std::move(list);
    return reselect(selected);
}

ProjectState::SelectedIds ProjectState::selectedIds() const {
    SelectedIds ids;
    if (current_) {
        ids.project = list_[*current_].id;
        if (currentTask_) {
            ids.task = list_[*current_].tasks[*currentTask_].id;
        }
    }
    if (edited_) {
        ids.edited = list_[*edited_].id;
    }
    return ids;
}

void ProjectState::moveCarriedValues(ProjectList& list) {
    for (ProjectRecord& old : list_) {
        const std::optional<size_t> match = FindProject(list, old.id, false);
        if (match) {
            list[*match].tasks = std::move(old.tasks);
            list[*match].settings = old.settings;
        }
    }
}

RefreshCarryOver ProjectState::reselect(const SelectedIds& selected) {
    current_ = selected.project ? FindProject(list_, *selected.project, true) : std::nullopt;
    edited_ = selected.edited ? FindProject(list_, *selected.edited, false) : std::nullopt;
    currentTask_.reset();

    RefreshCarryOver carried;
    carried.currentProjectKept = current_.has_value();
    if (current_ && selected.task) {
        carried.hadCurrentTask = true;
        carried.currentTaskKept = FindTask(list_[*current_].tasks, *selected.task).has_value();
        refindCurrentTask(selected.task);
    }
    return carried;
}

ProjectList ProjectState::projects() const {
    std::lock_guard lock(mutex_);
    return list_;
}

std::optional<ProjectRecord> ProjectState::project(size_t index) const {
    std::lock_guard lock(mutex_);
    if (index >= list_.size()) {
        return std::nullopt;
    }
    return list_[index];
}

bool ProjectState::hasActiveProject() const {
    std::lock_guard lock(mutex_);
    return HasActiveProject(list_);
}

std::optional<size_t> ProjectState::currentProjectIndex() const {
    std::lock_guard lock(mutex_);
    return current_;
}

std::optional<ProjectRecord> ProjectState::currentProject() const {
    std::lock_guard lock(mutex_);
    return current_ ? std::optional(list_[*current_]) : std::nullopt;
}

std::optional<TaskRecord> ProjectState::currentTask() const {
    std::lock_guard lock(mutex_);
    if (!current_ || !currentTask_) {
        return std::nullopt;
    }
    return list_[*current_].tasks[*currentTask_];
}

std::optional<size_t> ProjectState::projectBeingEditedIndex() const {
    std::lock_guard lock(mutex_);
    return edited_;
}

std::optional<ProjectRecord> ProjectState::projectBeingEdited() const {
    std::lock_guard lock(mutex_);
    return edited_ ? std::optional(list_[*edited_]) : std::nullopt;
}

bool ProjectState::setProjectBeingEdited(std::optional<size_t> index) {
    std::lock_guard lock(mutex_);
    if (index && *index >= list_.size()) {
        return false;
    }
    edited_ = index;
    return true;
}

bool ProjectState::confirmTask(size_t taskIndex, std::string details) {
    std::lock_guard lock(mutex_);
    if (!edited_ || taskIndex >= list_[*edited_].tasks.size()) {
        return false;
    }
    current_ = edited_;
    currentTask_ = taskIndex;
    list_[*current_].tasks[taskIndex].details = std::move(details);
    return true;
}

void ProjectState::clearCurrentTask() {
    std::lock_guard lock(mutex_);
    currentTask_.reset();
}

void ProjectState::clearCurrentProjectTasks() {
    std::lock_guard lock(mutex_);
    if (current_) {
        list_[*current_].tasks.clear();
    }
    currentTask_.reset();
}

std::optional<TaskListReplaced> ProjectState::updateTaskList(size_t index,
                                                             std::string_view projectId,
                                                             const TaskListUpdate& update) {
    std::lock_guard lock(mutex_);
    if (index >= list_.size() || list_[index].id != projectId) {
        return std::nullopt;
    }
    const bool isCurrent = current_ == index;
    std::optional<std::string> taskId;
    if (isCurrent && currentTask_) {
        taskId = list_[index].tasks[*currentTask_].id;
    }
    update(list_[index], multipleScreenshots_);
    if (!isCurrent) {
        return TaskListReplaced{};
    }
    return refindCurrentTask(taskId);
}

std::optional<TaskListReplaced> ProjectState::refindCurrentTask(
    const std::optional<std::string>& taskId) {
    currentTask_.reset();
    if (!taskId) {
        return TaskListReplaced{};
    }
    const TaskList& tasks = list_[*current_].tasks;
    currentTask_ = FindTask(tasks, *taskId);
    if (currentTask_ || tasks.empty()) {
        return TaskListReplaced{};
    }
    currentTask_ = 0;
    return TaskListReplaced{tasks.front().name};
}

bool ProjectState::applyProjectOptions(std::string_view projectId, std::string_view reply,
                                       Logger& log) {
    std::lock_guard lock(mutex_);
    const std::optional<size_t> index = FindProject(list_, projectId, false);
    if (!index) {
        return false;
    }
    ProjectSettings& settings = list_[*index].settings;
    ProcessPrivacyOptions(reply, settings, multipleScreenshots_, log);
    ApplyCaptureOptions(reply, settings);
    return true;
}

bool ProjectState::multipleScreenshots() const {
    std::lock_guard lock(mutex_);
    return multipleScreenshots_;
}

}  // namespace tx

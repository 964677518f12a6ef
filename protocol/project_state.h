#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/logger.h"
#include "protocol/project_list.h"

namespace tx {

// What an in-session refresh kept of the session's choice.
struct RefreshCarryOver {
    // The new list holds an active record with the current project's id, now current.
    bool currentProjectKept = false;
    // There was a current task in the kept project, and whether its id is still in the list.
    bool hadCurrentTask = false;
    bool currentTaskKept = false;
};

// A project record about to get a new task list, and the process-wide multiple screenshots
// option that the same reply may set.
using TaskListUpdate = std::function<void(ProjectRecord& project, bool& multipleScreenshots)>;

// What a task list replacement did to the current task.
struct TaskListReplaced {
    // The current task's id was no longer in the new list, so its first task became current:
    // that task's name.
    std::optional<std::string> newCurrentTaskName;
};

// The process-wide project list with the current project, the project being edited and the
// current task. One lock guards it all: the GUI thread replaces the list and moves the pointers,
// the cache sender updates a record's settings. Readers get copies, never references into the
// list, and a pointer never outlives the record it points to: replacing the list or a task list
// moves or clears the pointers in the same locked step.
class ProjectState {
  public:
    // The login and the login-time refresh: the new list replaces the old one, nothing is
    // carried over and all three pointers become none.
    void replaceList(ProjectList list);

    // The in-session refresh: task lists and settings move to the new record with the same id;
    // the current project stays current when the new list holds it as active (otherwise it and
    // the current task become none); the current task stays when its id is still in the kept
    // project's list (otherwise its first task becomes current); the project being edited
    // becomes the new record with its id, or none.
    RefreshCarryOver adoptRefreshedList(ProjectList list);

    ProjectList projects() const;
    std::optional<ProjectRecord> project(size_t index) const;
    bool hasActiveProject() const;

    std::optional<size_t> currentProjectIndex() const;
    std::optional<ProjectRecord> currentProject() const;
    std::optional<TaskRecord> currentTask() const;
    std::optional<size_t> projectBeingEditedIndex() const;
    std::optional<ProjectRecord> projectBeingEdited() const;

    // Makes the record at `index` (or none) the project being edited; false for an index past
    // the list.
    bool setProjectBeingEdited(std::optional<size_t> index);

    // Confirms the task dialog: the project being edited becomes the current project, its task
    // at `taskIndex` the current task, and `details` that task's details. False when there is no
    // project being edited or no such task.
    bool confirmTask(size_t taskIndex, std::string details);

    void clearCurrentTask();

    // Empties the current project's task list (the current task becomes none).
    void clearCurrentProjectTasks();

    // Runs `update` on the record at `index` when it still has the id `projectId`, then, when the
    // record is the current project and a current task was set, looks the current task up in the
    // new task list by its id (its first task becomes current when it is gone). Nullopt when the
    // record is no longer there.
    std::optional<TaskListReplaced> updateTaskList(size_t index, std::string_view projectId,
                                                   const TaskListUpdate& update);

    // A screen record reply for the project `projectId`: its privacy and capture options are
    // applied to the first record with that id. False when there is none.
    bool applyProjectOptions(std::string_view projectId, std::string_view reply, Logger& log);

    // The process-wide multiple screenshots option (the last one a reply set).
    bool multipleScreenshots() const;

  private:
    // The ids the three pointers refer to.
    struct SelectedIds {
        std::optional<std::string> project;
        std::optional<std::string> task;
        std::optional<std::string> edited;
    };

    SelectedIds selectedIds() const;
    void moveCarriedValues(ProjectList& list);
    RefreshCarryOver reselect(const SelectedIds& selected);
    std::optional<TaskListReplaced> refindCurrentTask(const std::optional<std::string>& taskId);

    mutable std::mutex mutex_;
    ProjectList list_;
    std::optional<size_t> current_;
    std::optional<size_t> edited_;
    // A position in the current project's task list; set only while current_ is.
    std::optional<size_t> currentTask_;
    bool multipleScreenshots_ = false;
};

}  // namespace tx

#pragma once

#include <cstddef>
#include <string>

#include "foundation/config_store.h"
#include "foundation/logger.h"
#include "protocol/project_state.h"
#include "ui/model/task_dialog_model.h"

namespace tx {

class CTray;

// What the task dialog's OK and Cancel act on.
struct TaskDialogSession {
    ConfigStore& config;
    Logger& log;
    ProjectState& projects;
    // The running session; null before the first login.
    CTray* tray = nullptr;
    // The data folder's "message_history.xml".
    std::string messageHistoryFile;
};

// Where the session stands for the dialog's OK text and Cancel: before logging has started is
// before the first task of the login was confirmed (no current project yet), as the project
// selection has it; no session counts as before logging.
TaskDialogMode TaskDialogModeOf(const CTray* tray, const ProjectState& projects);

// Makes the listed project with `projectId` the project being edited; false when none is.
bool MakeProjectBeingEdited(ProjectState& projects, const std::string& projectId);

// The task OK confirms.
struct TaskChoice {
    // The dialog's project, which becomes the project being edited, and the position of the task
    // in its task list.
    std::string projectId;
    size_t taskIndex = 0;
    std::string details;
    // The reminder as the dialog shows it, the interval already checked.
    ReminderSettings reminder;
};

// OK: stores the task reminder's keys and saves the configuration, makes the project being
// edited current with the chosen task and its details, keeps non-empty details in the message
// history, logs the choice and tells the session the task was confirmed. False (and nothing
// changed but the reminder's keys) when the project or the task is no longer listed.
bool ConfirmTaskChoice(const TaskDialogSession& session, const TaskChoice& choice);

// Cancel: while a newly chosen project waits for its first task or an application exception is
// on, the project selection opens again; otherwise the session hears the dialog was cancelled
// without a project change.
void CancelTaskChoice(CTray* tray);

// Switch Project and the failed task list: the project selection opens, refreshing its list with
// `exceptionCode` when above 0.
void OpenProjectSelection(CTray* tray, int exceptionCode);

}  // namespace tx

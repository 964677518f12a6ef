#include "ui/model/task_dialog_commands.h"

#include "engine/ctray.h"
#include "foundation/ascii_text.h"
#include "foundation/config_keys.h"
#include "ui/model/message_history.h"

namespace tx {
namespace {

constexpr int kTaskConfirmed = 1;
constexpr int kTaskDialogCancelled = 2;

}  // namespace

bool MakeProjectBeingEdited(ProjectState& projects, const std::string& projectId) {
    const ProjectList list = projects.projects();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == projectId) {
            return projects.setProjectBeingEdited(i);
        }
    }
    return false;
}

TaskDialogMode TaskDialogModeOf(const CTray* tray, const ProjectState& projects) {
    if (tray == nullptr) {
        return TaskDialogMode{true, false};
    }
    return TaskDialogMode{!projects.currentProject().has_value(), tray->appException().code != 0};
}

bool ConfirmTaskChoice(const TaskDialogSession& session, const TaskChoice& choice) {
    session.config.writeYesNo(cfg::kTaskRemindAllowChange, choice.reminder.allowChange);
    session.config.writeYesNo(cfg::kTaskRemindOn, choice.reminder.on);
    session.config.writeNumber(cfg::kTaskRemindInterval, choice.reminder.interval);
    (void)session.config.save();

    if (!MakeProjectBeingEdited(session.projects, choice.projectId)) {
        return false;
    }
    const std::optional<ProjectRecord> project = session.projects.projectBeingEdited();
    if (!project || choice.taskIndex >= project->tasks.size() ||
        !session.projects.confirmTask(choice.taskIndex, choice.details)) {
        return false;
    }
    if (!Trim(choice.details).empty()) {
        MessageHistory history(session.messageHistoryFile, session.log);
        (void)history.load();
        (void)history.add(project->id, choice.details);
    }
    const TaskRecord& task = project->tasks[choice.taskIndex];
    session.log.main("RecordActivity", "Selected activityID=" + task.id + " Name=" + task.name);
    if (session.tray != nullptr) {
        session.tray->RecordActivityHandler(kTaskConfirmed);
    }
    return true;
}

void CancelTaskChoice(CTray* tray) {
    if (tray == nullptr) {
        return;
    }
    if (tray->newProjectSelected() || tray->appException().code != 0) {
        tray->taskDialogCancelled();
    } else {
        tray->RecordActivityHandler(kTaskDialogCancelled);
    }
}

void OpenProjectSelection(CTray* tray, int exceptionCode) {
    if (tray != nullptr) {
        tray->ShowSelectProjectDlg(exceptionCode);
    }
}

}  // namespace tx

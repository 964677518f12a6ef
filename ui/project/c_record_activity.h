#pragma once

#include <QDialog>
#include <QPointer>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/project_record.h"
#include "ui/controls/wait_cursor.h"
#include "ui/model/task_dialog_model.h"
#include "ui/ui_context.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace tx {

class LinkLabel;

class CAddTaskDlg;
class CRecentMsgDlg;
class ProjectRequestSteps;
class TaskCombo;

// The task dialog (136, "Enter Task Information") for the project being edited: the task to log,
// its details, the task reminder, the project's privacy mode and integration. Modeless; its
// requests run on the context's task runner and come back on the loop.
class CRecordActivity final : public QDialog {
    Q_OBJECT

  public:
    CRecordActivity(UiContext& context, QWidget& owner);
    ~CRecordActivity() override;

    // Fills the task list from the project, or fetches it when the project holds none (or when
    // `refresh`).
    void start(bool refresh);
    // Fetches the task list again.
    void fetchTaskList();
    // The add-task dialog created `taskId`: it becomes the selected task of the refilled list.
    void taskCreated(const std::string& taskId);
    // The recent messages dialog chose `text` for the task details.
    void setDetails(const std::string& text);

    const std::string& projectId() const { return projectId_; }

    // Closes the dialog without an answer, also while it must not be cancelled: the session
    // closed it (suspended, an exception), so nothing is reported back.
    void finish();

  protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildControls();
    QWidget* buildTaskGroup();
    QWidget* buildReminderRow();
    QWidget* buildPrivacyRow();
    QWidget* buildButtons();

    std::optional<ProjectRecord> project() const;
    void showProject(const ProjectRecord& project);
    void fillTasks(const ProjectRecord& project);
    void showTasks(const std::vector<size_t>& shown, const QString& text);
    void filterTyped(const QString& text);
    void chooseRow(int row);
    void keepDetails();
    void setBusy(bool busy);
    void taskListArrived(bool ok, int tokenRefresh, int exceptionCode);
    void askForTokenRefresh(const ProjectRecord& project);
    void taskListFailed(int exceptionCode);

    void confirm();
    void cancel();
    void tellCancelled();
    void switchProject();
    void addTask();
    void showRecentMessages();
    void openPrivacySettings();

    UiContext& context_;
    TaskDialogMode mode_;
    ReminderSettings reminder_;
    std::string projectId_;
    std::string projectType_;
    std::unique_ptr<ProjectRequestSteps> steps_;
    bool busy_ = false;
    WaitCursor waitCursor_;
    bool finishing_ = false;

    // The project's tasks, the combo's rows as positions in them, the task chosen last and the
    // details typed per task id.
    TaskList tasks_;
    std::vector<size_t> rows_;
    std::string selectedTaskId_;
    std::map<std::string, std::string> details_;

    QLabel* projectName_ = nullptr;
    TaskCombo* taskCombo_ = nullptr;
    LinkLabel* refreshLink_ = nullptr;
    LinkLabel* addTaskLink_ = nullptr;
    QPushButton* recentButton_ = nullptr;
    QPlainTextEdit* detailsEdit_ = nullptr;
    QCheckBox* remindCheck_ = nullptr;
    QLineEdit* intervalEdit_ = nullptr;
    QSpinBox* intervalSpin_ = nullptr;
    QLabel* minutesLabel_ = nullptr;
    QLabel* privacyIcon_ = nullptr;
    LinkLabel* privacyLink_ = nullptr;
    QLabel* badge_ = nullptr;
    QPushButton* switchButton_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

// Opens the task dialog for the project being edited as a window of `owner` (deleted when it
// closes; `slot` forgets it then), or brings the open one to the front; with `refresh` the task
// list is fetched again.
void OpenTaskDialog(UiContext& context, QWidget& owner, QPointer<CRecordActivity>& slot,
                    bool refresh);

}  // namespace tx

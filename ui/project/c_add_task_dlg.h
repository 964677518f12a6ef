#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "ui/controls/wait_cursor.h"
#include "ui/ui_context.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tx {

class ProjectRequestSteps;

// The add-task dialog (257, "Add New Task"): a name and a description for a new task of the
// task dialog's project. Window-modal over the task dialog; `created` gets the new task's id.
class CAddTaskDlg final : public QDialog {
    Q_OBJECT

  public:
    CAddTaskDlg(UiContext& context, QWidget& owner, std::string projectId,
                std::function<void(const std::string& taskId)> created);
    ~CAddTaskDlg() override;

  private:
    void createTask();
    void setBusy(bool busy);

    UiContext& context_;
    std::string projectId_;
    std::function<void(const std::string&)> created_;
    std::unique_ptr<ProjectRequestSteps> steps_;
    WaitCursor waitCursor_;
    QLineEdit* name_ = nullptr;
    QPlainTextEdit* description_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* cancelButton_ = nullptr;
};

}  // namespace tx

#include "ui/project/c_add_task_dlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "engine/client_assembly.h"
#include "engine/project_request_steps.h"
#include "engine/tray_session_link.h"
#include "foundation/ascii_text.h"
#include "foundation/client_startup.h"
#include "ui/controls/dialog_look.h"
#include "ui/controls/link_label.h"
#include "ui/controls/object_names.h"
#include "ui/controls/ui_resources.h"
#include "ui/model/task_dialog_commands.h"
#include "ui/model/task_dialog_model.h"

namespace tx {
namespace {

constexpr int kDialogId = 257;

}  // namespace

CAddTaskDlg::CAddTaskDlg(UiContext& context, QWidget& owner, std::string projectId,
                         std::function<void(const std::string&)> created)
    : QDialog(&owner),
      context_(context),
      projectId_(std::move(projectId)),
      created_(std::move(created)) {
    setObjectName(WindowName(kDialogId));
    setWindowTitle(QStringLiteral("Add New Task"));
    setWindowModality(Qt::WindowModal);
    PaintDialogBackground(*this);
    if (TraySessionLink* link = context.client.link()) {
        steps_ = std::make_unique<ProjectRequestSteps>(
            context.client.projectRequests(),
            ProjectStepParts{context.tasks, context.loop, context.ui, *link});
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Task Name"), this));
    name_ = new QLineEdit(this);
    NameControl(*name_, 1087, QStringLiteral("Task Name"));
    layout->addWidget(name_);
    layout->addWidget(new QLabel(QStringLiteral("Task Description"), this));
    description_ = new QPlainTextEdit(this);
    NameControl(*description_, 1205, QStringLiteral("Task Description"));
    layout->addWidget(description_);

    auto* buttons = new QDialogButtonBox(this);
    okButton_ = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    NameControl(*okButton_, 1, okButton_->text());
    okButton_->setDefault(true);
    cancelButton_ = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    NameControl(*cancelButton_, 2, cancelButton_->text());
    connect(okButton_, &QPushButton::clicked, this, [this] { createTask(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { reject(); });
    layout->addWidget(buttons);
}

CAddTaskDlg::~CAddTaskDlg() = default;

void CAddTaskDlg::createTask() {
    if (waitCursor_.on()) {
        return;
    }
    const std::string name(Trim(S(name_->text())));
    const std::string description(Trim(S(description_->toPlainText())));
    if (const std::optional<MessageBox> problem = AddTaskProblem(name)) {
        context_.ui.showMessageBox(*problem, {});
        return;
    }
    if (!steps_ || !MakeProjectBeingEdited(context_.client.projects(), projectId_)) {
        reject();
        return;
    }
    context_.state.logs->main("AddTaskDlg", "Trying to add task");
    setBusy(true);
    steps_->createActivity(name, description, [this](const TaskCreationOutcome& outcome) {
        setBusy(false);
        if (outcome.ok && created_) {
            created_(outcome.newId);
        }
        accept();
    });
}

void CAddTaskDlg::setBusy(bool busy) {
    waitCursor_.set(busy);
    okButton_->setEnabled(!busy);
    cancelButton_->setEnabled(!busy);
}

}  // namespace tx

#include "ui/project/c_record_activity.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <functional>
#include <utility>

#include "engine/client_assembly.h"
#include "engine/project_request_steps.h"
#include "engine/tray_session_link.h"
#include "foundation/client_startup.h"
#include "ui/controls/dialog_look.h"
#include "ui/controls/link_label.h"
#include "ui/controls/object_names.h"
#include "ui/controls/ui_resources.h"
#include "ui/model/task_dialog_commands.h"
#include "ui/project/c_add_task_dlg.h"
#include "ui/project/c_recent_msg_dlg.h"

namespace tx {

// The task combo: tells the dialog before its drop-down opens, so that the details typed for
// the task shown so far are kept.
class TaskCombo final : public QComboBox {
  public:
    explicit TaskCombo(QWidget& parent) : QComboBox(&parent) {}
    std::function<void()> beforePopup;

    void showPopup() override {
        if (beforePopup) {
            beforePopup();
        }
        QComboBox::showPopup();
    }
};

namespace {

constexpr int kDialogId = 136;
constexpr int kMinSpinMinutes = 1;
constexpr int kMaxSpinMinutes = 30;

std::optional<size_t> IndexOfProject(const ProjectList& list, const std::string& id) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].id == id) {
            return i;
        }
    }
    return std::nullopt;
}

void BackToProjects(UiContext& context, int code) {
    OpenProjectSelection(context.client.tray(), code);
}

void OpenWebPage(UiContext& context, WebPage page, const WebPageParameters& parameters) {
    const Result<std::string> address = context.client.webPageAddress(page, parameters);
    if (!address) {
        context.state.logs->main("RecordActivity",
                                 "Cannot open the service's page: " + address.message());
        return;
    }
    context.ui.openInBrowser(address.value());
}

QPushButton* MakeButton(QWidget& parent, const QString& text, int id) {
    auto* button = new QPushButton(text, &parent);
    NameControl(*button, id, text);
    return button;
}

}  // namespace

CRecordActivity::CRecordActivity(UiContext& context, QWidget& owner)
    : QDialog(&owner),
      context_(context),
      mode_(TaskDialogModeOf(context.client.tray(), context.client.projects())),
      reminder_(ReadReminderSettings(*context.state.config)) {
    setObjectName(WindowName(kDialogId));
    setWindowTitle(Q(TaskDialogCaption(context.state.settings.productName)));
    PaintDialogBackground(*this);
    if (const std::optional<ProjectRecord> edited =
            context.client.projects().projectBeingEdited()) {
        projectId_ = edited->id;
        projectType_ = edited->type;
    }
    if (const std::optional<ProjectRecord> current = context.client.projects().currentProject();
        current && current->id == projectId_) {
        if (const std::optional<TaskRecord> task = context.client.projects().currentTask()) {
            selectedTaskId_ = task->id;
        }
    }
    if (TraySessionLink* link = context.client.link()) {
        steps_ = std::make_unique<ProjectRequestSteps>(
            context.client.projectRequests(),
            ProjectStepParts{context.tasks, context.loop, context.ui, *link});
    }
    buildControls();
    if (mode_.mustStart()) {
        setWindowFlag(Qt::WindowCloseButtonHint, false);
    }
}

CRecordActivity::~CRecordActivity() = default;

void CRecordActivity::buildControls() {
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    projectName_ = new QLabel(QStringLiteral("Project Name"), this);
    projectName_->setObjectName(ControlName(1132));
    QFont bold = projectName_->font();
    bold.setBold(true);
    bold.setPointSize(8);
    projectName_->setFont(bold);
    badge_ = new QLabel(this);
    badge_->setObjectName(ControlName(1091));
    badge_->hide();
    top->addWidget(projectName_, 1);
    top->addWidget(badge_);
    layout->addLayout(top);
    layout->addWidget(buildTaskGroup());
    layout->addWidget(buildButtons());
}

QWidget* CRecordActivity::buildTaskGroup() {
    auto* group = new QGroupBox(QString(), this);
    group->setObjectName(ControlName(1133));
    auto* layout = new QVBoxLayout(group);

    auto* selectLabel = new QLabel(QStringLiteral("Select Task"), group);
    selectLabel->setObjectName(ControlName(1094));
    layout->addWidget(selectLabel);

    taskCombo_ = new TaskCombo(*group);
    taskCombo_->setEditable(true);
    taskCombo_->setInsertPolicy(QComboBox::NoInsert);
    taskCombo_->setCompleter(nullptr);
    taskCombo_->setFont(QFont(QStringLiteral("Segoe UI"), 11));
    taskCombo_->setToolTip(QStringLiteral(" Select the task you want to record."));
    NameControl(*taskCombo_, 1007, taskCombo_->toolTip());
    taskCombo_->beforePopup = [this] { keepDetails(); };
    connect(taskCombo_->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { filterTyped(text); });
    connect(taskCombo_, &QComboBox::activated, this, [this](int row) { chooseRow(row); });
    layout->addWidget(taskCombo_);

    auto* links = new QHBoxLayout();
    refreshLink_ = MakeLink(*group, QStringLiteral("Refresh List"), 1137,
                            QStringLiteral(" Click here if you want to refresh \n the task list "
                                           "from the server."),
                            8, [this] { fetchTaskList(); });
    addTaskLink_ =
        MakeLink(*group, QStringLiteral("Add Task"), 1204, QString(), 8, [this] { addTask(); });
    recentButton_ = MakeButton(*group, QStringLiteral("Recent Messages"), 1092);
    connect(recentButton_, &QPushButton::clicked, this, [this] { showRecentMessages(); });
    links->addWidget(refreshLink_);
    links->addWidget(addTaskLink_);
    links->addStretch(1);
    links->addWidget(recentButton_);
    layout->addLayout(links);

    auto* detailsLabel = new QLabel(QStringLiteral("Task Details (max: 500 chars)"), group);
    detailsLabel->setObjectName(ControlName(1095));
    layout->addWidget(detailsLabel);
    detailsEdit_ = new QPlainTextEdit(group);
    detailsEdit_->setToolTip(
        QStringLiteral(" Enter additional description of the task\n you are working on. "));
    NameControl(*detailsEdit_, 1053, QStringLiteral("Task Details"));
    QPalette white = detailsEdit_->palette();
    white.setColor(QPalette::Base, Qt::white);
    detailsEdit_->setPalette(white);
    connect(detailsEdit_, &QPlainTextEdit::textChanged, this, [this] {
        const QString text = detailsEdit_->toPlainText();
        if (static_cast<size_t>(text.size()) > kMaxTaskDetailsChars) {
            detailsEdit_->setPlainText(text.left(static_cast<int>(kMaxTaskDetailsChars)));
            detailsEdit_->moveCursor(QTextCursor::End);
        }
    });
    layout->addWidget(detailsEdit_);
    layout->addWidget(buildReminderRow());
    layout->addWidget(buildPrivacyRow());
    return group;
}

QWidget* CRecordActivity::buildReminderRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    remindCheck_ = new QCheckBox(QStringLiteral("Remind me again in"), row);
    remindCheck_->setToolTip(
        QStringLiteral(" Check this if you want to be reminded after a time interval. "));
    NameControl(*remindCheck_, 1005, remindCheck_->text());
    const QString intervalTip = QStringLiteral(" The time interval between the reminders. ");
    intervalEdit_ = new QLineEdit(row);
    intervalEdit_->setValidator(new QIntValidator(0, 99999, intervalEdit_));
    intervalEdit_->setMaxLength(5);
    intervalEdit_->setToolTip(intervalTip);
    intervalEdit_->setFixedWidth(48);
    NameControl(*intervalEdit_, 1019, intervalTip);
    intervalSpin_ = new QSpinBox(row);
    intervalSpin_->setRange(kMinSpinMinutes, kMaxSpinMinutes);
    intervalSpin_->setSingleStep(1);
    intervalSpin_->setToolTip(intervalTip);
    NameControl(*intervalSpin_, 1141, intervalTip);
    minutesLabel_ = new QLabel(QStringLiteral("minutes"), row);
    layout->addWidget(remindCheck_);
    layout->addWidget(intervalEdit_);
    layout->addWidget(intervalSpin_);
    layout->addWidget(minutesLabel_);
    layout->addStretch(1);

    remindCheck_->setChecked(reminder_.on);
    intervalEdit_->setText(QString::number(reminder_.interval));
    intervalSpin_->setValue(std::clamp(reminder_.interval, kMinSpinMinutes, kMaxSpinMinutes));
    connect(intervalSpin_, &QSpinBox::valueChanged, this,
            [this](int minutes) { intervalEdit_->setText(QString::number(minutes)); });
    connect(intervalEdit_, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int minutes = text.toInt();
        if (minutes >= kMinSpinMinutes && minutes <= kMaxSpinMinutes) {
            const QSignalBlocker quiet(intervalSpin_);
            intervalSpin_->setValue(minutes);
        }
    });
    const auto enableInterval = [this] {
        const bool enabled = reminder_.allowChange && remindCheck_->isChecked();
        intervalEdit_->setEnabled(enabled);
        intervalSpin_->setEnabled(enabled);
    };
    connect(remindCheck_, &QCheckBox::toggled, this, enableInterval);
    remindCheck_->setEnabled(reminder_.allowChange);
    minutesLabel_->setEnabled(reminder_.allowChange);
    enableInterval();
    return row;
}

QWidget* CRecordActivity::buildPrivacyRow() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    privacyIcon_ = new QLabel(row);
    privacyIcon_->setObjectName(ControlName(1142));
    privacyIcon_->setFixedSize(16, 16);
    privacyLink_ = MakeLink(*row, QStringLiteral("Privacy Setting is OFF"), 1088, QString(), 9,
                            [this] { openPrivacySettings(); });
    layout->addWidget(privacyIcon_);
    layout->addWidget(privacyLink_);
    layout->addStretch(1);
    return row;
}

QWidget* CRecordActivity::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    switchButton_ = MakeButton(*row, QStringLiteral("Switch Project"), 1138);
    okButton_ = MakeButton(*row, Q(OkButtonText(mode_)), 1);
    okButton_->setDefault(true);
    cancelButton_ = MakeButton(*row, QStringLiteral("Cancel"), 2);
    cancelButton_->setEnabled(CancelEnabled(mode_));
    connect(switchButton_, &QPushButton::clicked, this, [this] { switchProject(); });
    connect(okButton_, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancelButton_, &QPushButton::clicked, this, [this] { cancel(); });
    layout->addWidget(switchButton_);
    layout->addStretch(1);
    layout->addWidget(okButton_);
    layout->addWidget(cancelButton_);
    return row;
}

std::optional<ProjectRecord> CRecordActivity::project() const {
    const ProjectList list = context_.client.projects().projects();
    const std::optional<size_t> index = IndexOfProject(list, projectId_);
    return index ? std::optional(list[*index]) : std::nullopt;
}

void CRecordActivity::start(bool refresh) {
    const std::optional<ProjectRecord> record = project();
    if (!record) {
        context_.state.logs->main("RecordActivity", "No project to enter a task for");
        finish();
        return;
    }
    showProject(*record);
    if (!refresh && !record->tasks.empty() && record->tasks.front().id != "0") {
        fillTasks(*record);
    } else {
        fetchTaskList();
    }
}

void CRecordActivity::showProject(const ProjectRecord& record) {
    projectName_->setText(Q(LoggingTimeToText(record.name)));
    const std::optional<IntegrationBadge> badge = IntegrationBadgeOf(record.type);
    badge_->setVisible(badge.has_value());
    if (badge) {
        badge_->setPixmap(ArtPixmap(QStringLiteral(":/tx/badge-%1.svg").arg(badge->bitmap), 32));
        badge_->setProperty("bitmap", badge->bitmap);
        badge_->setToolTip(Q(badge->tooltip));
    }
    const PrivacyView privacy = PrivacyViewOf(record.settings);
    privacyIcon_->setPixmap(ArtPixmap(privacy.icon == kPrivacyOnIcon
                                          ? QStringLiteral(":/tx/privacy-on.svg")
                                          : QStringLiteral(":/tx/privacy-off.svg"),
                                      16));
    privacyIcon_->setProperty("icon", privacy.icon);
    privacyIcon_->setToolTip(Q(privacy.tooltip));
    privacyLink_->setLinkText(Q(privacy.label));
    privacyLink_->setToolTip(Q(privacy.tooltip));
    addTaskLink_->setEnabled(record.settings.canAddTasks);
}

void CRecordActivity::fillTasks(const ProjectRecord& record) {
    tasks_ = record.tasks;
    for (const TaskRecord& task : tasks_) {
        details_.emplace(task.id, task.details);
    }
    const size_t selected = FindTask(tasks_, selectedTaskId_).value_or(0);
    std::vector<size_t> all(tasks_.size());
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = i;
    }
    showTasks(all, tasks_.empty() ? QString() : Q(tasks_[selected].name));
    if (!tasks_.empty()) {
        taskCombo_->setCurrentIndex(static_cast<int>(selected));
        selectedTaskId_ = tasks_[selected].id;
        detailsEdit_->setPlainText(Q(details_[selectedTaskId_]));
    }
}

void CRecordActivity::showTasks(const std::vector<size_t>& shown, const QString& text) {
    const QSignalBlocker quiet(taskCombo_);
    taskCombo_->clear();
    for (const size_t index : shown) {
        taskCombo_->addItem(Q(tasks_[index].name));
    }
    rows_ = shown;
    taskCombo_->setEditText(text);
}

void CRecordActivity::filterTyped(const QString& text) {
    showTasks(FilterTasks(tasks_, S(text)), text);
}

void CRecordActivity::chooseRow(int row) {
    if (row < 0 || static_cast<size_t>(row) >= rows_.size()) {
        return;
    }
    selectedTaskId_ = tasks_[rows_[static_cast<size_t>(row)]].id;
    detailsEdit_->setPlainText(Q(details_[selectedTaskId_]));
}

void CRecordActivity::keepDetails() {
    if (!selectedTaskId_.empty()) {
        details_[selectedTaskId_] = S(detailsEdit_->toPlainText());
    }
}

void CRecordActivity::setBusy(bool busy) {
    if (busy == busy_) {
        return;
    }
    busy_ = busy;
    waitCursor_.set(busy);
    if (!busy) {
        mode_ = TaskDialogModeOf(context_.client.tray(), context_.client.projects());
    }
    okButton_->setEnabled(!busy);
    cancelButton_->setEnabled(!busy && CancelEnabled(mode_));
    switchButton_->setEnabled(!busy);
    recentButton_->setEnabled(!busy);
}

void CRecordActivity::fetchTaskList() {
    const std::optional<size_t> index =
        IndexOfProject(context_.client.projects().projects(), projectId_);
    if (busy_ || !steps_ || !index) {
        return;
    }
    setBusy(true);
    steps_->getActivity(*index, [this](const TaskListOutcome& outcome) {
        taskListArrived(outcome.ok, outcome.tokenRefresh,
                        outcome.appException ? outcome.appException->code : 0);
    });
}

void CRecordActivity::taskListArrived(bool ok, int tokenRefresh, int exceptionCode) {
    context_.state.logs->debugTrace(
        "GetActivity",
        "[GetActivity] DoGetActivity(), need_refresh_token=" + std::to_string(tokenRefresh));
    setBusy(false);
    const std::optional<ProjectRecord> record = project();
    if (!ok || !record) {
        taskListFailed(exceptionCode);
        return;
    }
    showProject(*record);
    fillTasks(*record);
    if (tokenRefresh != 0) {
        askForTokenRefresh(*record);
    }
}

void CRecordActivity::askForTokenRefresh(const ProjectRecord& record) {
    context_.ui.showMessageBox(
        TokenExpiredQuestion(record.type),
        [context = &context_,
         parameters = WebPageParameters{record.id, record.type, {}}](BoxAnswer answer) {
            if (answer == BoxAnswer::Yes) {
                OpenWebPage(*context, WebPage::TokenRefresh, parameters);
            }
        });
}

// The person goes back to the project selection: at once when the reply raised an application
// exception, else once the failure has been read.
void CRecordActivity::taskListFailed(int exceptionCode) {
    if (exceptionCode > 0) {
        BackToProjects(context_, exceptionCode);
    } else {
        context_.ui.showMessageBox(
            TaskListFailureBox(projectType_),
            [context = &context_](BoxAnswer) { BackToProjects(*context, 0); });
    }
    finish();
}

void CRecordActivity::confirm() {
    const ConfirmCheck check =
        CheckConfirm(tasks_, S(taskCombo_->currentText()), remindCheck_->isChecked(),
                     intervalEdit_->text().toInt());
    if (check.problem) {
        context_.ui.showMessageBox(*check.problem, {});
        return;
    }
    intervalEdit_->setText(QString::number(check.interval));
    const TaskChoice choice{
        projectId_, *check.taskIndex, S(detailsEdit_->toPlainText()),
        ReminderSettings{reminder_.allowChange, remindCheck_->isChecked(), check.interval}};
    const TaskDialogSession session{*context_.state.config, *context_.state.logs,
                                    context_.client.projects(), context_.client.tray(),
                                    context_.state.folders.paths.messageHistoryFile};
    hide();
    if (!ConfirmTaskChoice(session, choice)) {
        show();
        context_.ui.showMessageBox(InvalidTaskBox(), {});
        return;
    }
    finish();
}

void CRecordActivity::cancel() {
    tellCancelled();
    finish();
}

void CRecordActivity::tellCancelled() {
    CancelTaskChoice(context_.client.tray());
}

void CRecordActivity::switchProject() {
    BackToProjects(context_, 0);
    finish();
}

void CRecordActivity::addTask() {
    auto* dialog = new CAddTaskDlg(context_, *this, projectId_,
                                   [self = QPointer<CRecordActivity>(this)](const std::string& id) {
                                       if (self) {
                                           self->taskCreated(id);
                                       }
                                   });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void CRecordActivity::taskCreated(const std::string& taskId) {
    selectedTaskId_ = taskId;
    if (const std::optional<ProjectRecord> record = project()) {
        showProject(*record);
        fillTasks(*record);
    }
}

void CRecordActivity::showRecentMessages() {
    auto* dialog =
        new CRecentMsgDlg(context_, *this, projectId_,
                          [self = QPointer<CRecordActivity>(this)](const std::string& text) {
                              if (self) {
                                  self->setDetails(text);
                              }
                          });
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

void CRecordActivity::setDetails(const std::string& text) {
    detailsEdit_->setPlainText(Q(text));
}

void CRecordActivity::openPrivacySettings() {
    OpenWebPage(context_, WebPage::PrivacySettings, WebPageParameters{projectId_, {}, {}});
}

void CRecordActivity::reject() {
    if (!busy_) {
        cancel();
    }
}

void CRecordActivity::closeEvent(QCloseEvent* event) {
    if (finishing_) {
        event->accept();
        return;
    }
    // The window's Close is Cancel, and off while Cancel is.
    if (busy_ || !CancelEnabled(mode_)) {
        event->ignore();
        return;
    }
    tellCancelled();
    finishing_ = true;
    event->accept();
}

void CRecordActivity::finish() {
    finishing_ = true;
    close();
}

void OpenTaskDialog(UiContext& context, QWidget& owner, QPointer<CRecordActivity>& slot,
                    bool refresh) {
    if (slot) {
        context.state.logs->main("ShowRecordActivityDlg",
                                 "Task Dialog already exists, set to foreground");
        slot->show();
        slot->raise();
        slot->activateWindow();
        if (refresh) {
            slot->fetchTaskList();
        }
        return;
    }
    auto* dialog = new CRecordActivity(context, owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    slot = dialog;
    dialog->show();
    dialog->start(refresh);
}

}  // namespace tx

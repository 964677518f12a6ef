#include "ui/project/c_select_project_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "engine/client_assembly.h"
#include "engine/ctray.h"
#include "engine/tray_session_link.h"
#include "foundation/client_startup.h"
#include "foundation/config_keys.h"
#include "ui/controls/dialog_look.h"
#include "ui/controls/link_label.h"
#include "ui/controls/object_names.h"
#include "ui/controls/ui_resources.h"

namespace tx {
namespace {

constexpr int kDialog = 129;
constexpr int kPromptLabel = 1191;
constexpr int kProjectList = 1046;
constexpr int kHelpText = 1047;
constexpr int kDefaultBox = 1000;
constexpr int kRefreshLink = 1243;
constexpr int kOkButton = 1;
constexpr int kCancelButton = 2;

const char* const kListTip = " Select the project you want to record. ";
const char* const kDefaultTip =
    " Check here if you want to remember the selected \n project next time you log on. ";
const char* const kHelp =
    "Select the project to which you want to log time. You can switch projects at anytime.";
const char* const kLogName = "[SelectProjectDlg]";

// Icons 169 and 172.
QIcon ProjectIcon(bool inactive) {
    EnsureUiResources();
    return QIcon(inactive ? QStringLiteral(":/tx/project-inactive.svg")
                          : QStringLiteral(":/tx/project-active.svg"));
}

}  // namespace

CSelectProjectDlg::CSelectProjectDlg(UiContext& context, QWidget& owner)
    : QDialog(&owner), context_(context) {
    setObjectName(WindowName(kDialog));
    setWindowTitle(Q(ProjectSelectionCaption(context.state.settings.productName)));
    PaintDialogBackground(*this);
    if (TraySessionLink* link = context.client.link()) {
        requests_.emplace(context.client.projectRequests(),
                          ProjectStepParts{context.tasks, context.loop, context.ui, *link});
    }
    buildControls();
    fill();
    updateCancel();
}

void CSelectProjectDlg::buildControls() {
    prompt_ = new QLabel(Q(ProjectSelectionPrompt(context_.state.settings.integrationName)), this);
    prompt_->setObjectName(ControlName(kPromptLabel));

    list_ = new QListWidget(this);
    NameControl(*list_, kProjectList, QString::fromUtf8(kListTip));
    list_->setToolTip(QString::fromUtf8(kListTip));
    list_->setIconSize(QSize(16, 16));
    list_->setMinimumSize(320, 160);
    PaintWhite(*list_);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { select(); });

    auto* help = new QPlainTextEdit(QString::fromUtf8(kHelp), this);
    NameControl(*help, kHelpText, QString::fromUtf8(kHelp));
    help->setReadOnly(true);
    help->setFrameShape(QFrame::NoFrame);
    help->setMaximumHeight(48);
    QPalette helpPalette = help->palette();
    helpPalette.setColor(QPalette::Base, DialogBackground());
    help->setPalette(helpPalette);

    defaultBox_ = new QCheckBox(QStringLiteral("Make the selection the default project "), this);
    NameControl(*defaultBox_, kDefaultBox, defaultBox_->text());
    defaultBox_->setToolTip(QString::fromUtf8(kDefaultTip));
    defaultBox_->setChecked(
        context_.state.config->readYesNo(cfg::kDefaultProjectOn, cfg::kDefaultDefaultProjectOn));

    refresh_ = new LinkLabel(QStringLiteral("Refresh"), 9, this);
    NameControl(*refresh_, kRefreshLink, refresh_->text());
    refresh_->setEnabled(requests_.has_value());
    connect(refresh_, &LinkLabel::clicked, this, [this] { refreshWith(0); });

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    NameControl(*ok_, kOkButton, ok_->text());
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, [this] { select(); });
    cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel_->setObjectName(ControlName(kCancelButton));
    connect(cancel_, &QPushButton::clicked, this, [this] { close(); });

    auto* options = new QHBoxLayout;
    options->addWidget(defaultBox_);
    options->addStretch();
    options->addWidget(refresh_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt_);
    layout->addWidget(list_);
    layout->addWidget(help);
    layout->addLayout(options);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

ProjectSelectionSituation CSelectProjectDlg::situation() const {
    const CTray* tray = context_.client.tray();
    return ProjectSelectionSituation{context_.client.projects().currentProject().has_value(),
                                     tray != nullptr && tray->appException().code != 0};
}

void CSelectProjectDlg::fill() {
    const ProjectState& projects = context_.client.projects();
    const ProjectList list = projects.projects();
    list_->clear();
    for (const ProjectEntry& entry : ProjectEntries(list)) {
        auto* item = new QListWidgetItem(ProjectIcon(entry.inactive), Q(entry.text), list_);
        if (entry.inactive) {
            QFont font = item->font();
            font.setItalic(true);
            item->setFont(font);
            item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
        }
    }
    const ConfigStore& config = *context_.state.config;
    const std::optional<size_t> selected = InitialProjectSelection(
        list, situation(),
        DefaultProject{config.readYesNo(cfg::kDefaultProjectOn, cfg::kDefaultDefaultProjectOn),
                       config.read(cfg::kDefaultProjectId)},
        projects.projectBeingEditedIndex());
    if (selected) {
        list_->setCurrentRow(static_cast<int>(*selected));
    }
}

void CSelectProjectDlg::updateCancel() {
    const QString text = Q(CancelButtonText(situation()));
    cancel_->setText(text);
    cancel_->setAccessibleName(text);
}

void CSelectProjectDlg::select() {
    ProjectState& projects = context_.client.projects();
    const int row = list_->currentRow();
    const std::optional<ProjectRecord> project =
        row < 0 ? std::nullopt : projects.project(static_cast<size_t>(row));
    if (busy_ || !project) {
        return;
    }
    const bool exceptionInForce = situation().exceptionInForce;
    projects.setProjectBeingEdited(static_cast<size_t>(row));
    context_.state.logs->trace(kLogName, "Selected project index=" + std::to_string(row) +
                                             " id=" + project->id + " name=" + project->name);
    hide();
    ConfigStore& config = *context_.state.config;
    config.writeYesNo(cfg::kDefaultProjectOn, defaultBox_->isChecked());
    if (defaultBox_->isChecked()) {
        config.write(cfg::kDefaultProjectId, project->id);
    }
    if (Status saved = config.save(); !saved) {
        context_.state.logs->trace(kLogName, "Cannot save the default project: " + saved.message());
    }
    closing_ = true;
    if (CTray* tray = context_.client.tray()) {
        // The session starts again with the task the person confirms next.
        if (exceptionInForce) {
            projects.clearCurrentTask();
        }
        tray->projectConfirmed();
        tray->ShowRecordActivityDlg(false);
    }
    close();
}

void CSelectProjectDlg::refreshWith(int code) {
    code_ = RefreshExceptionCode(code, code_, 0);
    if (!requests_ || busy_) {
        return;
    }
    context_.state.logs->trace("[OnStnClickedRefreshProject]", "About to Refresh new projects");
    setBusy(true);
    if (situation().loggingStarted) {
        requests_->refreshDuringLoggingTime([this](const InSessionRefreshOutcome& outcome) {
            refreshed(outcome.ok, outcome.code);
        });
    } else {
        requests_->refreshBeforeLogging(
            [this](const ProjectRequestOutcome& outcome) { refreshed(outcome.ok, 0); });
    }
}

void CSelectProjectDlg::refreshed(bool ok, int found) {
    setBusy(false);
    CTray* tray = context_.client.tray();
    const AppException inForce = tray != nullptr ? tray->appException() : AppException{};
    const int code = RefreshExceptionCode(found, std::exchange(code_, 0), inForce.code);
    if (code > 0 && tray != nullptr) {
        const bool same = inForce.code == code;
        tray->TurnOnAppException(code, same ? inForce.message : std::string(),
                                 same && inForce.clearTaskList);
    }
    fill();
    updateCancel();
    if (code <= 0 || tray == nullptr) {
        if (ok) {
            report(0);
        }
        return;
    }
    if (!tray->suspended()) {
        tray->DoSuspend(-1, false);
    }
    report(code);
}

// The exception's report comes once until the selection closes; the success at every refresh.
void CSelectProjectDlg::report(int code) {
    if (code > 0 && code == reported_) {
        return;
    }
    reported_ = code;
    const CTray* tray = context_.client.tray();
    const RefreshReport shown = ProjectRefreshReport(
        code, tray != nullptr ? tray->exceptionText() : std::string(),
        context_.client.projects().hasActiveProject(), context_.state.settings.productName);
    SessionUi& ui = context_.ui;
    context_.ui.showMessageBox(shown.box, [&ui, quit = shown.quit](BoxAnswer) {
        if (quit) {
            ui.quitApplication();
        }
    });
}

void CSelectProjectDlg::setBusy(bool busy) {
    busy_ = busy;
    list_->setEnabled(!busy);
    ok_->setEnabled(!busy);
    refresh_->setEnabled(!busy && requests_.has_value());
}

void CSelectProjectDlg::logOut() {
    if (CTray* tray = context_.client.tray()) {
        tray->OnLogout();
        return;
    }
    context_.client.sendLogout();
    context_.ui.quitApplication();
}

void CSelectProjectDlg::reject() {
    close();
}

// Cancel, Escape and closing the window: "Exit" logs out first.
void CSelectProjectDlg::closeEvent(QCloseEvent* event) {
    if (!std::exchange(closing_, true) && CancelLogsOut(situation())) {
        logOut();
    }
    event->accept();
}

void OpenProjectDialog(UiContext& context, QWidget& owner, QPointer<CSelectProjectDlg>& slot,
                       int code) {
    if (slot.isNull()) {
        auto* dialog = new CSelectProjectDlg(context, owner);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        slot = dialog;
        dialog->show();
        dialog->move(owner.frameGeometry().center() - dialog->rect().center());
    } else {
        slot->show();
        slot->raise();
        slot->activateWindow();
    }
    if (code > 0) {
        slot->refreshWith(code);
    }
}

}  // namespace tx

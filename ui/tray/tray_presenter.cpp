#include "ui/tray/tray_presenter.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QWidget>

#include "engine/client_assembly.h"
#include "engine/event_loop.h"
#include "foundation/client_startup.h"
#include "foundation/config_keys.h"
#include "protocol/client_version.h"
#include "ui/controls/object_names.h"
#include "ui/controls/ui_resources.h"
#include "ui/model/status_strip_model.h"
#include "ui/model/tray_session.h"
#include "ui/model/tray_tooltip.h"
#include "ui/reminders/c_suspend_remind.h"
#include "ui/status/c_status_dialog.h"
#include "ui/ui_context.h"

namespace tx {
namespace {

QIcon TrayImage(bool suspended) {
    return QIcon(suspended ? QStringLiteral(":/tx/tray-suspended.svg")
                           : QStringLiteral(":/tx/tray-active.svg"));
}

}  // namespace

TrayPresenter::TrayPresenter(UiContext& context, QWidget& owner)
    : TrayPresenter(context, owner, std::make_unique<DesktopTrayHostProbe>()) {}

TrayPresenter::TrayPresenter(UiContext& context, QWidget& owner,
                             std::unique_ptr<TrayHostProbe> probe)
    : context_(context),
      owner_(owner),
      probe_(std::move(probe)),
      watch_(context.loop, *probe_, [this](TrayHost host) { createIcon(host); }) {
    EnsureUiResources();
    watch_.start();
}

TrayPresenter::~TrayPresenter() {
    if (strip_) {
        delete strip_.data();
    }
}

bool TrayPresenter::suspended() const {
    return context_.client.tray() != nullptr ? ReadTraySession(context_.client).suspended
                                             : state_.suspended;
}

QString TrayPresenter::toolTip() const {
    const SessionOptions& options = context_.client.options();
    const std::string user = options.loginName.empty()
                                 ? context_.state.config->read(cfg::kLoginUserName)
                                 : options.loginName;
    return Q(TrayTooltip(context_.state.settings.productName, user, state_.suspended));
}

void TrayPresenter::createIcon(TrayHost host) {
    context_.state.logs->trace("TrayHostWatch", host == TrayHost::None
                                                    ? "No tray host found: adding the icon anyway"
                                                    : "Tray host found: adding the icon");
    icon_ = std::make_unique<QSystemTrayIcon>();
    connect(icon_.get(), &QSystemTrayIcon::activated, this, &TrayPresenter::activated);
    applyIcon();
    icon_->show();
    exportMenuIfChanged();
}

void TrayPresenter::applyIcon() {
    if (icon_ == nullptr) {
        return;
    }
    icon_->setIcon(TrayImage(state_.suspended));
    icon_->setToolTip(toolTip());
}

void TrayPresenter::update(const TrayState& state) {
    state_ = state;
    applyIcon();
    exportMenuIfChanged();
}

// At every interval end: the slots logged, the project list and the exception may have changed
// what the exported menu shows.
void TrayPresenter::recreateIfGone() {
    exportMenuIfChanged();
    if (icon_ == nullptr || icon_->isVisible()) {
        return;
    }
    context_.state.logs->main("[CheckAndRecreateTrayIcon]", "Recreate icon in task tray");
    applyIcon();
    icon_->show();
}

// The menu ------------------------------------------------------------------------------------

TrayMenuInputs TrayPresenter::menuInputs() const {
    const ProjectState& projects = context_.client.projects();
    const bool loggedIn = context_.client.tray() != nullptr;
    const TraySessionFacts session = ReadTraySession(context_.client);
    TrayMenuInputs in;
    in.siteName = SiteName(context_.state.server.dispatchers[0]);
    in.projects = projects.projects();
    in.currentProject = projects.currentProjectIndex();
    in.privacyProject = projects.projectBeingEdited();
    if (!in.privacyProject) {
        in.privacyProject = projects.currentProject();
    }
    in.timeWidgetOn = context_.state.config->readNumber(cfg::kTimeWidgetOn, 0) != 0;
    in.slotsLogged = context_.client.slotsLogged();
    in.suspended = suspended();
    in.resumeAllowed = session.resumeAllowed;
    in.terminating = loggedIn ? session.terminating : state_.terminating;
    // The session history and the preferences have no windows yet.
    in.sessionHistoryAvailable = false;
    in.preferencesAvailable = false;
    return in;
}

void TrayPresenter::fillMenu(QMenu& menu, const std::vector<TrayMenuRow>& rows) {
    for (const TrayMenuRow& row : rows) {
        if (row.kind == TrayMenuRow::Kind::Separator) {
            menu.addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (row.kind == TrayMenuRow::Kind::SubMenu) {
            auto* sub = new QMenu(Q(row.text), &menu);
            sub->setObjectName(QStringLiteral("menu%1").arg(row.id));
            fillMenu(*sub, row.rows);
            action = menu.addMenu(sub);
        } else {
            action = menu.addAction(Q(row.text));
            const int id = row.id;
            connect(action, &QAction::triggered, this, [this, id] { command(id); });
        }
        action->setObjectName(ControlName(row.id));
        action->setEnabled(row.enabled);
        if (row.checked) {
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

bool TrayPresenter::menuOpens() const {
    const bool shutDown = context_.client.options().sysMessageShutdown == 1;
    return TrayMenuOpens(shutDown, context_.client.projects().currentProject().has_value());
}

std::unique_ptr<QMenu> TrayPresenter::renderMenu(const TrayMenu& model) {
    auto menu = std::make_unique<QMenu>(&owner_);
    menu->setObjectName(QStringLiteral("menu132"));
    fillMenu(*menu, model.rows);
    return menu;
}

std::unique_ptr<QMenu> TrayPresenter::buildMenu() {
    return menuOpens() ? renderMenu(BuildTrayMenu(menuInputs())) : nullptr;
}

void TrayPresenter::openContextMenu() {
    if (!menuOpens()) {
        return;
    }
    if (!pinned_) {
        closeStatusWindow();
    }
    const TrayMenu model = BuildTrayMenu(menuInputs());
    if (!model.shown) {
        return;
    }
    if (shownMenu_) {
        shownMenu_->deleteLater();
    }
    shownMenu_ = renderMenu(model).release();
    QMenu* shown = shownMenu_;
    connect(shown, &QMenu::aboutToHide, shown, &QObject::deleteLater);
    shown->popup(QCursor::pos());
}

void TrayPresenter::exportMenuIfChanged() {
    if (icon_ == nullptr || host() != TrayHost::StatusNotifier) {
        return;
    }
    TrayMenu model;
    if (menuOpens()) {
        model = BuildTrayMenu(menuInputs());
    }
    model.shown = model.shown && !model.rows.empty();
    if (exportedModel_ == model) {
        return;
    }
    if (!model.shown) {
        icon_->setContextMenu(nullptr);
        exportedMenu_.reset();
    } else if (exportedMenu_) {
        // The same menu, filled again: the host keeps the menu it was given.
        for (QMenu* sub : exportedMenu_->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            sub->deleteLater();
        }
        exportedMenu_->clear();
        fillMenu(*exportedMenu_, model.rows);
    } else {
        exportedMenu_ = renderMenu(model);
        connect(exportedMenu_.get(), &QMenu::aboutToShow, this, [this] {
            if (!pinned_) {
                closeStatusWindow();
            }
        });
        icon_->setContextMenu(exportedMenu_.get());
    }
    exportedModel_ = std::move(model);
}

// The mouse ---------------------------------------------------------------------------------

bool TrayPresenter::clickIsDoubleClick(QSystemTrayIcon::ActivationReason reason) const {
    if (reason == QSystemTrayIcon::DoubleClick) {
        return true;
    }
    // A StatusNotifierItem host has no double click: its activation comes as a Trigger, and
    // the icon has no geometry there. Over XEmbed a Trigger is the first click of a double one.
    return reason == QSystemTrayIcon::Trigger &&
           (host() == TrayHost::StatusNotifier ||
            (icon_ != nullptr && icon_->geometry().isEmpty()));
}

void TrayPresenter::activated(QSystemTrayIcon::ActivationReason reason) {
    if (reason == QSystemTrayIcon::Context) {
        openContextMenu();
    } else if (clickIsDoubleClick(reason)) {
        doubleClickAction();
    }
}

void TrayPresenter::doubleClickAction() {
    if (!context_.client.projects().currentProject()) {
        return;
    }
    if (context_.client.options().testMode) {
        // The test capture has no window yet: the double click updates the task as it does
        // outside test mode.
        context_.state.logs->trace("TrayIcon", "Test mode: test capture not available");
    }
    updateTask();
}

// Commands ----------------------------------------------------------------------------------

void TrayPresenter::command(int id) {
    if (const std::optional<size_t> position = ProjectEntryPosition(id)) {
        selectProject(*position);
        return;
    }
    ClientAssembly& client = context_.client;
    switch (id) {
        case tray_cmd::kLoggedTime:
            openWebPage(WebPage::LoggedTime, true);
            break;
        case tray_cmd::kProjects:
            openWebPage(WebPage::Projects, false);
            break;
        case tray_cmd::kPrivacy:
            openWebPage(WebPage::PrivacySettings, true);
            break;
        case tray_cmd::kUpdateTask:
            updateTask();
            break;
        case tray_cmd::kSuspend:
            openSuspendDialog();
            break;
        case tray_cmd::kResume:
            context_.loop.post([&client] { ResumeSession(client); });
            break;
        case tray_cmd::kTimeLogged:
            if (context_.state.config->readNumber(cfg::kTimeWidgetOn, 0) != 0) {
                context_.ui.openTimeWidget();
            }
            break;
        case tray_cmd::kAbout:
            openAbout();
            break;
        case tray_cmd::kLogOut:
            context_.loop.post([&client] { LogOutSession(client); });
            break;
        default:
            break;
    }
}

void TrayPresenter::openWebPage(WebPage page, bool forCurrentProject) {
    WebPageParameters parameters;
    if (forCurrentProject) {
        if (const std::optional<ProjectRecord> project =
                context_.client.projects().currentProject()) {
            parameters.projectId = project->id;
        }
    }
    const Result<std::string> address = context_.client.webPageAddress(page, parameters);
    if (!address) {
        context_.state.logs->main("[OpenWebPage]", "No page address: " + address.message());
        return;
    }
    context_.ui.openInBrowser(address.value());
}

void TrayPresenter::updateTask() {
    ProjectState& projects = context_.client.projects();
    (void)projects.setProjectBeingEdited(projects.currentProjectIndex());
    ClientAssembly& client = context_.client;
    context_.loop.post([&client] { OpenSessionTaskDialog(client); });
}

void TrayPresenter::forgetClosedWindows() {
    if (strip_ && !strip_->isVisible()) {
        strip_.clear();
    }
    if (suspend_ && !suspend_->isVisible()) {
        suspend_.clear();
    }
    if (about_ && !about_->isVisible()) {
        about_.clear();
    }
}

void TrayPresenter::openSuspendDialog() {
    forgetClosedWindows();
    if (!suspend_) {
        suspend_ = new CSuspendRemind(context_, owner_);
    }
    suspend_->show();
    suspend_->raise();
    suspend_->activateWindow();
}

void TrayPresenter::closeSuspendWindows() {
    if (suspend_) {
        suspend_->close();
        suspend_.clear();
    }
}

void TrayPresenter::openAbout() {
    forgetClosedWindows();
    if (!about_) {
        const QString product = Q(context_.state.settings.productName);
        about_ = new QMessageBox(QMessageBox::Information, product,
                                 product + QStringLiteral("\nVersion ") + Q(kClientVersion),
                                 QMessageBox::Ok, &owner_);
        about_->setObjectName(QStringLiteral("about"));
        about_->setAttribute(Qt::WA_DeleteOnClose);
        about_->setWindowModality(Qt::NonModal);
        about_->open();
    }
    about_->raise();
}

void TrayPresenter::selectProject(size_t position) {
    const std::string& product = context_.state.settings.productName;
    if (suspended()) {
        context_.ui.showMessageBox(
            MessageBox{product + " is currently suspended. You need to resume it first.",
                       product + " - Warning", BoxIcon::Warning, BoxButtons::Ok},
            nullptr);
        return;
    }
    ProjectState& projects = context_.client.projects();
    const std::optional<ProjectRecord> current = projects.currentProject();
    if (!projects.project(position) || projects.currentProjectIndex() == position) {
        return;
    }
    context_.state.logs->main("SelectProject", current ? current->name : std::string());
    (void)projects.setProjectBeingEdited(position);
    ClientAssembly& client = context_.client;
    context_.loop.post([&client] { OpenSessionTaskDialog(client); });
}

// The status strip --------------------------------------------------------------------------

std::optional<QRect> TrayPresenter::timeWidget() const {
    return timeWidget_ ? timeWidget_() : std::nullopt;
}

void TrayPresenter::setTimeWidgetLocator(std::function<std::optional<QRect>()> locate) {
    timeWidget_ = std::move(locate);
}

void TrayPresenter::showStrip(const std::string& notice, int seconds) {
    const ProjectState& projects = context_.client.projects();
    const std::optional<ProjectRecord> project = projects.currentProject();
    const std::optional<TaskRecord> task = projects.currentTask();
    const std::optional<QRect> widget = timeWidget();
    const StatusStripContent content = StatusStripContents(
        {context_.state.settings.productName, notice, suspended(), project ? project->name : "",
         task ? task->name : "", widget.has_value()});
    forgetClosedWindows();
    if (!strip_) {
        strip_ = new CStatusDialog(context_, owner_, [this] { togglePin(); });
        context_.state.logs->main("StatusDialog", "Showing Status dialog");
    }
    strip_->render(content);
    strip_->setDisplaySeconds(ShownSeconds(seconds, pinned_));
    strip_->place(widget);
    strip_->show();
    strip_->raise();
}

// The strip tells of a change of the session (a confirmed task, a notice), which the exported
// menu shows too.
void TrayPresenter::showStatusNotice(const std::string& text, int kind) {
    showStrip(text, NoticeSeconds(kind));
    exportMenuIfChanged();
}

void TrayPresenter::showStatusWindow() {
    showStrip("", kDefaultNoticeSeconds);
    exportMenuIfChanged();
}

void TrayPresenter::closeStatusWindow() {
    if (strip_) {
        strip_->close();
        strip_.clear();
    }
}

void TrayPresenter::togglePin() {
    pinned_ = !pinned_;
    closeStatusWindow();
    if (pinned_) {
        showStatusWindow();
    }
}

}  // namespace tx

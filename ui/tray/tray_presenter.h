#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSystemTrayIcon>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/session_ui.h"
#include "protocol/web_page_links.h"
#include "ui/model/tray_menu_model.h"
#include "ui/reminders/c_suspend_remind.h"
#include "ui/status/c_status_dialog.h"
#include "ui/tray/tray_host_watch.h"

class QMenu;
class QWidget;

namespace tx {

struct UiContext;

// The session's face in the tray: the icon (once a tray host is there) with its tooltip, menu 132
// built afresh at every right click, the double-click action, the status strip and the suspend
// dialog. Rules come from the tray models; commands go to the session through the loop.
class TrayPresenter final : public QObject {
    Q_OBJECT

  public:
    TrayPresenter(UiContext& context, QWidget& owner);
    // With the probe that looks for a tray host (tests give their own).
    TrayPresenter(UiContext& context, QWidget& owner, std::unique_ptr<TrayHostProbe> probe);
    ~TrayPresenter() override;

    // Icon and tooltip after the session's state changed.
    void update(const TrayState& state);
    // Shows the icon again when the tray lost it.
    void recreateIfGone();
    // A notice of `kind` (0: 3 s; another kind: that many seconds) in the status strip.
    void showStatusNotice(const std::string& text, int kind);
    // The strip with its standard title for 3 s.
    void showStatusWindow();
    void closeStatusWindow();
    // Closes the suspend dialog when open.
    void closeSuspendWindows();

    // Where the time widget is while it is visible; the strip is placed by it. Without a
    // locator there is no widget.
    void setTimeWidgetLocator(std::function<std::optional<QRect>()> locate);

    // The icon; null until a tray host was found or the wait gave up.
    QSystemTrayIcon* icon() const { return icon_.get(); }
    TrayHost host() const { return watch_.host(); }
    CStatusDialog* statusStrip() const { return strip_; }
    CSuspendRemind* suspendDialog() const { return suspend_; }
    QMessageBox* aboutWindow() const { return about_; }
    bool pinned() const { return pinned_; }
    // The tooltip as the icon shows it (kept while there is no icon).
    QString toolTip() const;
    // Menu 132 as a right click builds it; null when the right click does nothing (no project
    // selected, or the service's system message shut the client down). Actions are named
    // "id<command>", sub-menus by their menu action ("id32783" for the projects).
    std::unique_ptr<QMenu> buildMenu();
    // The icon's mouse actions.
    void activated(QSystemTrayIcon::ActivationReason reason);

  private:
    void createIcon(TrayHost host);
    void applyIcon();
    bool suspended() const;
    TrayMenuInputs menuInputs() const;
    bool menuOpens() const;
    std::unique_ptr<QMenu> renderMenu(const TrayMenu& model);
    void fillMenu(QMenu& menu, const std::vector<TrayMenuRow>& rows);
    void openContextMenu();
    void exportMenuIfChanged();
    void doubleClickAction();
    bool clickIsDoubleClick(QSystemTrayIcon::ActivationReason reason) const;
    void command(int id);
    void openWebPage(WebPage page, bool forCurrentProject);
    void updateTask();
    void openSuspendDialog();
    void openAbout();
    void selectProject(size_t position);
    void showStrip(const std::string& notice, int seconds);
    std::optional<QRect> timeWidget() const;
    void togglePin();
    // Forgets windows that closed and wait for their deletion, so none is shown again.
    void forgetClosedWindows();

    UiContext& context_;
    QWidget& owner_;
    std::unique_ptr<TrayHostProbe> probe_;
    TrayHostWatch watch_;
    TrayState state_;
    QPointer<CStatusDialog> strip_;
    QPointer<CSuspendRemind> suspend_;
    QPointer<QMessageBox> about_;
    QPointer<QMenu> shownMenu_;
    // Over StatusNotifierItem the host shows the menu it was given and is not told when it
    // changes: the menu is given again, sub-menus included, whenever what it shows changed.
    std::unique_ptr<QMenu> exportedMenu_;
    std::optional<TrayMenu> exportedModel_;
    // Goes first, before the menu it shows.
    std::unique_ptr<QSystemTrayIcon> icon_;
    bool pinned_ = false;
    std::function<std::optional<QRect>()> timeWidget_;
};

}  // namespace tx

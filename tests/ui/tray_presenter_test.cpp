// clang-format off
// The rig reads the session controller, whose header must come before Qt defines its keywords.
#include "tests/support/ui_client_rig.h"
#include "ui/tray/tray_presenter.h"
// clang-format on

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <string>

#include "protocol/task_list_request.h"
#include "ui/reminders/c_suspend_remind.h"
#include "ui/status/c_status_dialog.h"
#include "ui/ui_timer_ids.h"

namespace tx {
namespace {

using namespace std::chrono_literals;

// A desktop that always gives the same answer about its tray host.
class FixedTrayHostProbe final : public TrayHostProbe {
  public:
    explicit FixedTrayHostProbe(TrayHost host) : host_(host) {}
    void look(std::function<void(TrayHost)> answer) override {
        ++looks;
        answer(host_);
    }
    int looks = 0;

  private:
    TrayHost host_;
};

// The seed's user with a third project of an integrated service.
std::string SeedWithBoard(const std::string& userName = test::kTwoProjectUser) {
    std::string seed = test::kTwoProjectSeed;
    seed.replace(seed.find("name = alice@example.com"), 24, "name = " + userName);
    seed.replace(seed.find("projects = 34, 35"), 17, "projects = 34, 35, 36");
    return seed + "\n[project]\nid = 36\nname = Board\ntype = trello\n";
}

// The logged-in client of the rig with its tray presenter; offscreen there is no tray host.
class TrayPresenterTest : public testing::Test {
  protected:
    TrayPresenterTest() : rig(SeedWithBoard()) {}

    void SetUp() override {
        ASSERT_TRUE(rig.logIn());
        auto fixed = std::make_unique<FixedTrayHostProbe>(TrayHost::None);
        probe = fixed.get();
        presenter = std::make_unique<TrayPresenter>(rig.context(), owner, std::move(fixed));
    }

    // Confirms the first task of the first project, as the task dialog does: logging starts.
    void startSession() {
        ProjectState& projects = rig.client().projects();
        ASSERT_TRUE(projects.setProjectBeingEdited(0));
        (void)GetActivity(rig.client().projectRequests(), 0);
        ASSERT_TRUE(projects.confirmTask(0, ""));
        CTray* tray = rig.client().tray();
        tray->projectConfirmed();
        tray->RecordActivityHandler(1);
        rig.ui.takeCalls();
        rig.ui.boxes.clear();
    }

    CTray& tray() { return *rig.client().tray(); }

    // Runs what the presenter posted to the session.
    void runPosted() { rig.loop.advance(0ms); }

    // Deletes the windows that closed.
    static void reapClosedWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    test::UiClientRig rig;
    QWidget owner;
    FixedTrayHostProbe* probe = nullptr;
    std::unique_ptr<TrayPresenter> presenter;
};

QAction* Action(QMenu& menu, int id) {
    return menu.findChild<QAction*>(QStringLiteral("id%1").arg(id));
}

TEST_F(TrayPresenterTest, MenuEnablingWhileActiveAndSuspended) {
    startSession();
    struct Row {
        int id;
        const char* text;
        bool enabledActive;
        bool enabledSuspended;
    } rows[] = {
        {32783, "Project: Web Site", true, false},
        {32792, "Update Task...", true, false},
        {32791, "Suspend", true, false},
        {32790, "Resume", false, true},
        {32801, "Privacy mode is OFF (click to change) ...", true, true},
        // Without the time widget switch the entry would open the session history, which has
        // no window yet.
        {32798, "Time logged this session: 0 mins ...", false, false},
        {32777, "Preferences...", false, false},
        {32803, "About...", true, true},
        {32778, "Log Out", true, true},
        {32806, "View My Logged Time ...", true, true},
        {32807, "View My Projects ...", true, true},
    };
    for (const bool suspended : {false, true}) {
        if (suspended) {
            tray().DoSuspend(-1, false);
        }
        const std::unique_ptr<QMenu> menu = presenter->buildMenu();
        ASSERT_TRUE(menu);
        for (const Row& row : rows) {
            QAction* action = Action(*menu, row.id);
            ASSERT_NE(action, nullptr) << row.id;
            EXPECT_EQ(action->text().toStdString(), row.text);
            EXPECT_EQ(action->isEnabled(), suspended ? row.enabledSuspended : row.enabledActive)
                << row.id << (suspended ? " suspended" : " active");
        }
    }
}

TEST_F(TrayPresenterTest, TimeLoggedEntryShowsTheWidgetWhenItsSwitchIsOn) {
    startSession();
    rig.config().writeNumber(cfg::kTimeWidgetOn, 1);
    const std::unique_ptr<QMenu> menu = presenter->buildMenu();
    QAction* entry = Action(*menu, 32798);
    EXPECT_EQ(entry->text().toStdString(), "Show Time Widget");
    ASSERT_TRUE(entry->isEnabled());
    entry->trigger();
    EXPECT_EQ(rig.ui.takeCalls(), std::vector<std::string>{"openTimeWidget"});
}

TEST_F(TrayPresenterTest, ProjectSubMenuListsEveryProjectWithTheCurrentChecked) {
    startSession();
    const std::unique_ptr<QMenu> menu = presenter->buildMenu();
    struct Entry {
        int id;
        const char* text;
        bool checked;
    } entries[] = {{32900, "Web Site", true},
                   {32901, "Support", false},
                   {32902, "Board (trello project)", false}};
    for (const Entry& e : entries) {
        QAction* action = Action(*menu, e.id);
        ASSERT_NE(action, nullptr) << e.id;
        EXPECT_EQ(action->text().toStdString(), e.text);
        EXPECT_EQ(action->isChecked(), e.checked) << e.id;
    }
    EXPECT_EQ(Action(*menu, 32903), nullptr);
}

TEST_F(TrayPresenterTest, ChoosingAProjectWhileSuspendedWarnsAndKeepsTheProject) {
    startSession();
    tray().DoSuspend(-1, false);
    rig.ui.takeCalls();
    const std::unique_ptr<QMenu> menu = presenter->buildMenu();
    Action(*menu, 32901)->trigger();
    runPosted();
    EXPECT_EQ(rig.ui.shownBoxes(),
              (std::vector<test::ShownMessage>{
                  {"Tembrix Client is currently suspended. You need to resume it first.",
                   "Tembrix Client - Warning"}}));
    EXPECT_EQ(rig.ui.boxes.back().icon, BoxIcon::Warning);
    EXPECT_EQ(rig.client().projects().currentProjectIndex(), 0u);
    EXPECT_EQ(rig.client().projects().projectBeingEditedIndex(), 0u);
    EXPECT_EQ(rig.ui.takeCalls().size(), 1u);  // the box only: no task dialog
}

TEST_F(TrayPresenterTest, ChoosingAnotherProjectOpensTheTaskDialogForIt) {
    startSession();
    // The current project: nothing happens.
    Action(*presenter->buildMenu(), 32900)->trigger();
    runPosted();
    EXPECT_TRUE(rig.ui.takeCalls().empty());
    Action(*presenter->buildMenu(), 32901)->trigger();
    runPosted();
    EXPECT_EQ(rig.ui.takeCalls(), std::vector<std::string>{"openTaskDialog refresh"});
    EXPECT_EQ(rig.client().projects().projectBeingEditedIndex(), 1u);
    // The switch happens only when the task dialog is confirmed.
    EXPECT_EQ(rig.client().projects().currentProjectIndex(), 0u);
}

TEST_F(TrayPresenterTest, UpdateTaskAndTheDoubleClickOpenTheTaskDialogForTheCurrentProject) {
    startSession();
    for (const bool doubleClick : {false, true}) {
        ASSERT_TRUE(rig.client().projects().setProjectBeingEdited(2));
        if (doubleClick) {
            presenter->activated(QSystemTrayIcon::DoubleClick);
        } else {
            Action(*presenter->buildMenu(), 32792)->trigger();
        }
        runPosted();
        EXPECT_EQ(rig.ui.takeCalls(), std::vector<std::string>{"openTaskDialog refresh"});
        EXPECT_EQ(rig.client().projects().projectBeingEditedIndex(), 0u);
    }
    // Over XEmbed a single click is only the start of a double click.
    presenter->activated(QSystemTrayIcon::Trigger);
    runPosted();
    EXPECT_TRUE(rig.ui.takeCalls().empty());
}

TEST_F(TrayPresenterTest, RightClickDoesNothingWithoutASelectedProject) {
    EXPECT_EQ(presenter->buildMenu(), nullptr);
    presenter->activated(QSystemTrayIcon::Context);
    presenter->activated(QSystemTrayIcon::DoubleClick);
    runPosted();
    EXPECT_TRUE(rig.ui.takeCalls().empty());
}

TEST_F(TrayPresenterTest, SuspendThroughTheDialogAndResumeThroughTheMenu) {
    startSession();
    Action(*presenter->buildMenu(), 32791)->trigger();
    CSuspendRemind* dialog = presenter->suspendDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->objectName(), "dlg209");
    EXPECT_EQ(dialog->windowTitle(), "Confirmation");
    // A second Suspend brings the same dialog forward.
    Action(*presenter->buildMenu(), 32791)->trigger();
    EXPECT_EQ(presenter->suspendDialog(), dialog);

    auto* remind = dialog->findChild<QCheckBox*>("id1113");
    auto* minutes = dialog->findChild<QComboBox*>("id1020");
    ASSERT_TRUE(remind && minutes);
    EXPECT_TRUE(remind->isChecked());
    EXPECT_EQ(minutes->currentText(), "10");
    EXPECT_EQ(minutes->count(), 7);
    remind->click();
    EXPECT_FALSE(minutes->isEnabled());
    dialog->findChild<QPushButton*>("id1")->click();
    runPosted();
    EXPECT_TRUE(tray().suspended());
    EXPECT_EQ(tray().suspendReminderCountdown(), -1);
    EXPECT_EQ(rig.config().read(cfg::kSuspendRemindInterval), "-1");
    reapClosedWindows();
    EXPECT_EQ(presenter->suspendDialog(), nullptr);

    // The next dialog opens unticked with 10; Resume is offered.
    std::unique_ptr<QMenu> menu = presenter->buildMenu();
    EXPECT_FALSE(Action(*menu, 32791)->isEnabled());
    presenter->update(TrayState{true, false});
    EXPECT_TRUE(presenter->toolTip().endsWith("Status: suspended"));
    Action(*menu, 32790)->trigger();
    runPosted();
    EXPECT_FALSE(tray().suspended());
}

TEST_F(TrayPresenterTest, SuspendDialogOpensWithTheStoredChoice) {
    startSession();
    struct Case {
        const char* on;
        const char* interval;
        bool ticked;
        const char* shown;
    } cases[] = {{"yes", "30", true, "30"}, {"yes", "25", true, "10"}, {"no", "-1", false, "10"}};
    for (const Case& c : cases) {
        rig.config().write(cfg::kSuspendRemindOn, c.on);
        rig.config().write(cfg::kSuspendRemindInterval, c.interval);
        CSuspendRemind dialog(rig.context(), owner);
        EXPECT_EQ(dialog.findChild<QCheckBox*>("id1113")->isChecked(), c.ticked) << c.interval;
        EXPECT_EQ(dialog.findChild<QComboBox*>("id1020")->currentText().toStdString(), c.shown);
        EXPECT_EQ(dialog.findChild<QComboBox*>("id1020")->isEnabled(), c.ticked);
    }
}

TEST_F(TrayPresenterTest, CancelSuspendsNothing) {
    startSession();
    Action(*presenter->buildMenu(), 32791)->trigger();
    presenter->suspendDialog()->findChild<QPushButton*>("id2")->click();
    runPosted();
    EXPECT_FALSE(tray().suspended());
}

TEST_F(TrayPresenterTest, StatusStripClosesOnTheTickAfterItsSeconds) {
    startSession();
    struct Case {
        int kind;
        int closingTick;
    } cases[] = {{0, 4}, {5, 6}, {10, 11}};
    for (const Case& c : cases) {
        presenter->showStatusNotice("Tembrix Client has been resumed", c.kind);
        QPointer<CStatusDialog> strip = presenter->statusStrip();
        ASSERT_TRUE(strip);
        for (int tick = 1; tick < c.closingTick; ++tick) {
            rig.loop.advance(1000ms);
            ASSERT_TRUE(strip && strip->isVisible()) << c.kind << " closed at tick " << tick;
        }
        rig.loop.advance(1000ms);
        reapClosedWindows();
        EXPECT_FALSE(strip) << c.kind;
    }
}

TEST_F(TrayPresenterTest, StatusStripShowsTheSessionInItsWindow) {
    startSession();
    presenter->showStatusWindow();
    CStatusDialog* strip = presenter->statusStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->objectName(), "dlg239");
    EXPECT_TRUE(strip->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(strip->windowFlags().testFlag(Qt::BypassWindowManagerHint));
    EXPECT_TRUE(strip->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    auto text = [strip](int id) {
        return strip->findChild<QLabel*>(QStringLiteral("id%1").arg(id))->text().toStdString();
    };
    EXPECT_EQ(text(1131), "Tembrix Client is currently logging time");
    EXPECT_EQ(text(1158), "Web Site");
    EXPECT_EQ(text(1160), "Design");
    EXPECT_EQ(text(1173), "Right click icon for actions");
    EXPECT_EQ(strip->findChild<QLabel*>("id1131")->palette().color(QPalette::WindowText),
              QColor(11, 91, 152));
    EXPECT_FALSE(strip->findChild<QPushButton*>("id1177")->isVisibleTo(strip));
    // Bottom-right of the work area, 5 px in.
    const QRect work = strip->screen()->availableGeometry();
    EXPECT_EQ(strip->geometry().right(), work.right() - 5);
    EXPECT_EQ(strip->geometry().bottom(), work.bottom() - 5);

    // By the time widget: the hint is left empty and the strip goes under a widget at the top.
    presenter->setTimeWidgetLocator([] { return std::optional<QRect>(QRect(40, 30, 200, 100)); });
    presenter->showStatusNotice("Tembrix Client has been suspended", 0);
    EXPECT_EQ(presenter->statusStrip(), strip);
    EXPECT_EQ(text(1131), "Tembrix Client has been suspended");
    EXPECT_EQ(text(1173), "");
    EXPECT_EQ(strip->pos(), QPoint(40, 135));
}

TEST_F(TrayPresenterTest, APinnedStripStaysUntilClosed) {
    startSession();
    presenter->showStatusWindow();
    presenter->statusStrip()->findChild<QPushButton*>("id1177")->click();
    EXPECT_TRUE(presenter->pinned());
    reapClosedWindows();
    QPointer<CStatusDialog> strip = presenter->statusStrip();
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->displaySeconds(), 0);
    rig.loop.advance(20s);
    EXPECT_TRUE(strip && strip->isVisible());
    strip->findChild<QPushButton*>("id1177")->click();
    reapClosedWindows();
    EXPECT_FALSE(presenter->pinned());
    EXPECT_FALSE(strip);
}

TEST_F(TrayPresenterTest, IconComesWhenTheWaitForATrayHostGivesUp) {
    EXPECT_EQ(presenter->icon(), nullptr);
    EXPECT_EQ(probe->looks, 1);
    rig.loop.advance(TrayHostWatch::kGiveUpAfter - 1ms);
    EXPECT_EQ(presenter->icon(), nullptr);
    EXPECT_GT(probe->looks, 20);
    rig.loop.advance(1ms);
    ASSERT_NE(presenter->icon(), nullptr);
    EXPECT_TRUE(presenter->icon()->isVisible());
    EXPECT_FALSE(rig.loop.isActive(kTrayHostWaitTimer));

    // The icon lost by the tray comes back at the next check.
    presenter->icon()->hide();
    presenter->recreateIfGone();
    EXPECT_TRUE(presenter->icon()->isVisible());
}

TEST(TrayPresenter, IconAtOnceWhenATrayHostIsThere) {
    test::UiClientRig rig;
    QWidget owner;
    for (const TrayHost host : {TrayHost::XEmbed, TrayHost::StatusNotifier}) {
        TrayPresenter presenter(rig.context(), owner, std::make_unique<FixedTrayHostProbe>(host));
        ASSERT_NE(presenter.icon(), nullptr);
        EXPECT_EQ(presenter.host(), host);
        EXPECT_FALSE(rig.loop.isActive(kTrayHostWaitTimer));
    }
}

TEST(TrayPresenter, OverStatusNotifierTheActivationIsTheDoubleClick) {
    test::UiClientRig rig;
    ASSERT_TRUE(rig.logIn());
    ASSERT_TRUE(rig.client().projects().setProjectBeingEdited(0));
    (void)GetActivity(rig.client().projectRequests(), 0);
    ASSERT_TRUE(rig.client().projects().confirmTask(0, ""));
    rig.ui.takeCalls();
    QWidget owner;
    TrayPresenter presenter(rig.context(), owner,
                            std::make_unique<FixedTrayHostProbe>(TrayHost::StatusNotifier));
    presenter.activated(QSystemTrayIcon::Trigger);
    rig.loop.advance(0ms);
    EXPECT_EQ(rig.ui.takeCalls(), std::vector<std::string>{"openTaskDialog refresh"});
}

TEST(TrayPresenter, TooltipCutsTheUserNameAfter12Characters) {
    struct Case {
        const char* user;
        const char* shown;
    } cases[] = {{"abcdefghijkl", "abcdefghijkl"}, {"abcdefghijklm", "abcdefghijkl..."}};
    for (const Case& c : cases) {
        test::UiClientRig rig(SeedWithBoard(c.user));
        ASSERT_TRUE(rig.logIn(c.user));
        QWidget owner;
        TrayPresenter presenter(rig.context(), owner,
                                std::make_unique<FixedTrayHostProbe>(TrayHost::XEmbed));
        presenter.update(TrayState{false, false});
        const QString expected =
            QStringLiteral("Tembrix Client V1.6\r\nUser: %1\r\nStatus: active").arg(c.shown);
        EXPECT_EQ(presenter.toolTip(), expected);
        EXPECT_EQ(presenter.icon()->toolTip(), expected);
    }
}

}  // namespace
}  // namespace tx

// The Qt headers would otherwise turn the session's `slots` member into nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <chrono>
#include <string>
#include <vector>

#include "engine/ctray.h"
#include "foundation/config_keys.h"
#include "tests/support/files.h"
#include "tests/support/ui_client_rig.h"
#include "ui/model/message_history.h"
#include "ui/project/c_record_activity.h"

namespace tx {
namespace {

// The rig's seed with a third project of user 12, integrated with Harvest, privacy mode on.
std::string SeedWithHarvestProject() {
    std::string seed = test::kTwoProjectSeed;
    seed.replace(seed.find("projects = 34, 35"), 17, "projects = 34, 35, 36");
    return seed +
           "\n[project]\nid = 36\ntype = harvest\nname = Hours\nprivacy_options = 01\n\n"
           "[task]\nid = 9\nproject = 36\nname = Timesheets\nalways_active = no\n";
}

class TaskDialogTest : public ::testing::Test {
  protected:
    explicit TaskDialogTest(const std::string& seed = test::kTwoProjectSeed) : rig_(seed) {}

    void SetUp() override { ASSERT_TRUE(rig_.logIn()); }

    // Opens the dialog for the project at `index` and lets its task list arrive.
    CRecordActivity& open(size_t index = 0) {
        EXPECT_TRUE(rig_.client().projects().setProjectBeingEdited(index));
        OpenTaskDialog(rig_.context(), owner_, dialog_, false);
        run();
        EXPECT_TRUE(dialog_);
        return *dialog_;
    }
    void run() {
        rig_.loop.advance(std::chrono::milliseconds(1));
        QApplication::processEvents();
    }
    template <class Control>
    Control& control(QWidget& window, int id) {
        auto* found = window.findChild<Control*>(QStringLiteral("id%1").arg(id));
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }
    void type(QLineEdit& edit, const QString& text) {
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(&edit, &press);
        }
    }
    void click(int id) {
        control<QPushButton>(*dialog_, id).click();
        run();
    }
    // Types `task` into the combo, sets the reminder and presses OK.
    void confirmWith(const QString& task, bool reminderOn, const QString& interval) {
        QComboBox& tasks = control<QComboBox>(*dialog_, 1007);
        tasks.lineEdit()->clear();
        type(*tasks.lineEdit(), task);
        control<QCheckBox>(*dialog_, 1005).setChecked(reminderOn);
        control<QLineEdit>(*dialog_, 1019).setText(interval);
        click(1);
    }
    std::string lastBox() const { return rig_.ui.boxes.empty() ? "" : rig_.ui.boxes.back().text; }

    test::UiClientRig rig_;
    QWidget owner_;
    QPointer<CRecordActivity> dialog_;
};

TEST_F(TaskDialogTest, ShowsTheProjectsTasksWithStartUntilTheSessionRuns) {
    CRecordActivity& dialog = open();
    EXPECT_EQ(dialog.objectName(), "dlg136");
    EXPECT_EQ(dialog.windowTitle(), " Tembrix Client - Enter Task Information");
    EXPECT_EQ(control<QLabel>(dialog, 1132).text(), "Logging Time to - Web Site");
    QComboBox& tasks = control<QComboBox>(dialog, 1007);
    ASSERT_EQ(tasks.count(), 2);
    EXPECT_EQ(tasks.itemText(1), "Fix login bug");
    EXPECT_EQ(tasks.toolTip(), " Select the task you want to record.");
    EXPECT_EQ(control<QLabel>(dialog, 1137).toolTip(),
              " Click here if you want to refresh \n the task list from the server.");
    EXPECT_TRUE(control<QLabel>(dialog, 1204).isEnabled());
    EXPECT_EQ(control<QSpinBox>(dialog, 1141).minimum(), 1);
    EXPECT_EQ(control<QSpinBox>(dialog, 1141).maximum(), 30);
    EXPECT_EQ(control<QLineEdit>(dialog, 1019).text(), "15");
    EXPECT_EQ(control<QPushButton>(dialog, 1).text(), "Start");
    EXPECT_FALSE(control<QPushButton>(dialog, 2).isEnabled());
    EXPECT_FALSE(dialog.close()) << "no Close before logging has started";

    confirmWith("Design", false, "15");
    ASSERT_FALSE(dialog_);
    open();
    EXPECT_EQ(control<QPushButton>(*dialog_, 1).text(), "OK");
    EXPECT_TRUE(control<QPushButton>(*dialog_, 2).isEnabled());
    OpenTaskDialog(rig_.context(), owner_, dialog_, false);
    EXPECT_EQ(owner_.findChildren<CRecordActivity*>().size(), 1u);
}

// A project chosen again during the session: logging has started, so the dialog offers OK and
// Cancel; Cancel goes back to the project selection, as the new project waits for its task.
TEST_F(TaskDialogTest, AProjectSwitchDuringTheSessionCanBeCancelledBackToTheSelection) {
    open();
    confirmWith("Design", false, "15");
    ASSERT_FALSE(dialog_);
    rig_.client().tray()->projectConfirmed();  // the project selection's OK
    open(1);
    EXPECT_EQ(control<QPushButton>(*dialog_, 1).text(), "OK");
    ASSERT_TRUE(control<QPushButton>(*dialog_, 2).isEnabled());
    rig_.ui.takeCalls();
    click(2);
    EXPECT_FALSE(dialog_);
    EXPECT_EQ(rig_.ui.takeCalls(), std::vector<std::string>{"openProjectDialog 0"});
    EXPECT_EQ(rig_.client().projects().currentProject()->name, "Web Site");
}

TEST_F(TaskDialogTest, EscapeBeforeLoggingHasStartedGoesBackToTheProjectSelection) {
    open();
    rig_.ui.takeCalls();
    static_cast<QDialog&>(*dialog_).reject();
    run();
    EXPECT_FALSE(dialog_);
    EXPECT_EQ(rig_.ui.takeCalls(), std::vector<std::string>{"openProjectDialog 0"});
    EXPECT_FALSE(rig_.client().projects().currentTask());
}

TEST_F(TaskDialogTest, TypingFiltersAndOnlyAWholeTaskNameIsAccepted) {
    CRecordActivity& dialog = open();
    QComboBox& tasks = control<QComboBox>(dialog, 1007);
    tasks.lineEdit()->clear();
    type(*tasks.lineEdit(), "fIx");
    ASSERT_EQ(tasks.count(), 1);
    EXPECT_EQ(tasks.itemText(0), "Fix login bug");
    EXPECT_EQ(tasks.currentText(), "fIx");

    click(1);
    EXPECT_EQ(lastBox(), "You have to select a valid task from the list. ");
    EXPECT_EQ(rig_.ui.boxes.back().caption, "Warning");
    ASSERT_TRUE(dialog_);
    EXPECT_TRUE(dialog_->isVisible());
    EXPECT_FALSE(rig_.client().projects().currentTask());
}

TEST_F(TaskDialogTest, AnIntervalOf61IsRefusedWithTheReminderOnAndStoredAs30WithItOff) {
    open();
    confirmWith("Design", true, "61");
    EXPECT_EQ(lastBox(), "The reminder interval cannot exceed 60 minutes");
    ASSERT_TRUE(dialog_);

    confirmWith("Design", false, "61");
    EXPECT_FALSE(dialog_);
    EXPECT_EQ(rig_.config().readNumber(cfg::kTaskRemindInterval, 0), 30);
    EXPECT_FALSE(rig_.config().readYesNo(cfg::kTaskRemindOn, true));
}

TEST_F(TaskDialogTest, ConfirmStartsTheSessionOnTheTaskAndKeepsItsDetails) {
    open(0);
    control<QPlainTextEdit>(*dialog_, 1053).setPlainText(QString(600, 'x'));
    EXPECT_EQ(control<QPlainTextEdit>(*dialog_, 1053).toPlainText().size(), 500);
    control<QPlainTextEdit>(*dialog_, 1053).setPlainText("Reviewed the login form");
    confirmWith(" Fix login bug ", true, "20");
    EXPECT_FALSE(dialog_);

    ProjectState& projects = rig_.client().projects();
    ASSERT_TRUE(projects.currentProject());
    EXPECT_EQ(projects.currentProject()->id, "34");
    ASSERT_TRUE(projects.currentTask());
    EXPECT_EQ(projects.currentTask()->id, "7");
    EXPECT_EQ(projects.currentTask()->details, "Reviewed the login form");
    EXPECT_FALSE(rig_.client().tray()->newProjectSelected());
    EXPECT_EQ(rig_.config().readNumber(cfg::kTaskRemindInterval, 0), 20);
    const std::string history = test::ReadWholeFile(rig_.state().folders.paths.messageHistoryFile);
    EXPECT_NE(history.find("<messages projectid=\"34\">"), std::string::npos) << history;
    EXPECT_NE(history.find("Reviewed the login form"), std::string::npos) << history;
}

TEST_F(TaskDialogTest, RecentMessagesShowEachTextOnceOnOneLineAndFillTheDetails) {
    const std::string longText =
        "Went through the open tickets\nand answered the oldest ones before the weekly call";
    {
        MessageHistory history(rig_.state().folders.paths.messageHistoryFile, *rig_.state().logs);
        ASSERT_TRUE(history.load());
        ASSERT_TRUE(history.add("34", "Mockups"));
        ASSERT_TRUE(history.add("34", " Mockups "));
        ASSERT_TRUE(history.add("34", longText));
    }
    open();
    click(1092);
    auto* recent = dialog_->findChild<QDialog*>("dlg183");
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->windowModality(), Qt::WindowModal);
    QListWidget& list = control<QListWidget>(*recent, 1093);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(),
              "Went through the open tickets and answered the oldest ones b...");
    control<QLineEdit>(*recent, 1087).setText("TICKETS");
    ASSERT_EQ(list.count(), 1);
    control<QPushButton>(*recent, 1).click();
    run();
    EXPECT_EQ(control<QPlainTextEdit>(*dialog_, 1053).toPlainText().toStdString(), longText);
}

TEST_F(TaskDialogTest, AddTaskRefusesA129CharacterNameAndCreatesA128CharacterOne) {
    open();
    QTest::mouseClick(&control<QLabel>(*dialog_, 1204), Qt::LeftButton);
    QPointer<QDialog> add = dialog_->findChild<QDialog*>("dlg257");
    ASSERT_NE(add, nullptr);
    control<QLineEdit>(*add, 1087).setText(QString(129, 'n'));
    control<QPushButton>(*add, 1).click();
    run();
    EXPECT_EQ(lastBox(), "Task name cannot be longer than 128 characters.");
    ASSERT_TRUE(add->isVisible());

    control<QLineEdit>(*add, 1087).setText(QString(128, 'n'));
    control<QPushButton>(*add, 1).click();
    run();
    EXPECT_TRUE(!add || !add->isVisible());
    QComboBox& tasks = control<QComboBox>(*dialog_, 1007);
    EXPECT_EQ(tasks.count(), 3);
    EXPECT_EQ(tasks.currentText(), QString(128, 'n'));
}

class HarvestTaskDialogTest : public TaskDialogTest {
  protected:
    HarvestTaskDialogTest() : TaskDialogTest(SeedWithHarvestProject()) {}
};

TEST_F(HarvestTaskDialogTest, ShowsTheBadgeAndThePrivacyModeOfTheProject) {
    open(2);
    QLabel& badge = control<QLabel>(*dialog_, 1091);
    EXPECT_FALSE(badge.isHidden());
    EXPECT_EQ(badge.property("bitmap").toInt(), 233);
    EXPECT_EQ(badge.toolTip(), " This project is integrated with Harvest. ");
    EXPECT_EQ(control<QLabel>(*dialog_, 1142).property("icon").toInt(), 227);
    QLabel& privacy = control<QLabel>(*dialog_, 1088);
    EXPECT_EQ(privacy.accessibleName(), "Privacy mode is ON");
    EXPECT_EQ(privacy.toolTip(),
              " Privacy mode is ON. \n Your activity is private and not viewable by others\n "
              "(Click the link to change the privacy setting.)");
    EXPECT_FALSE(control<QLabel>(*dialog_, 1204).isEnabled());

    QTest::mouseClick(&privacy, Qt::LeftButton);
    ASSERT_FALSE(rig_.ui.calls.empty());
    EXPECT_EQ(rig_.ui.calls.back().rfind("openInBrowser ", 0), 0u) << rig_.ui.calls.back();
    EXPECT_NE(rig_.ui.calls.back().find("36"), std::string::npos);
}

}  // namespace
}  // namespace tx

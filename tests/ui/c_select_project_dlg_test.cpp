#include "ui/project/c_select_project_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

#include "tests/support/ui_client_rig.h"
#include "ui/controls/object_names.h"

namespace tx {
namespace {

class ProjectSelection : public testing::Test {
  protected:
    explicit ProjectSelection(const std::string& config = "")
        : rig(test::kTwoProjectSeed, config) {}

    CSelectProjectDlg& open(int code = 0) {
        OpenProjectDialog(rig.context(), owner, slot, code);
        return *slot;
    }
    QListWidget& list() { return *slot->findChild<QListWidget*>("id1046"); }
    QPushButton& button(const char* name) { return *slot->findChild<QPushButton*>(name); }
    bool called(const std::string& line) const {
        return std::find(rig.ui.calls.begin(), rig.ui.calls.end(), line) != rig.ui.calls.end();
    }
    static void deleteClosedWindows() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    test::UiClientRig rig;
    QWidget owner;
    QPointer<CSelectProjectDlg> slot;
};

class ProjectSelectionWithStaleDefault : public ProjectSelection {
  protected:
    ProjectSelectionWithStaleDefault()
        : ProjectSelection("<DefaultProject On=\"yes\" ID=\"99\"/>") {}
};

TEST_F(ProjectSelection, ListsTheProjectsWithTheirDescriptions) {
    ASSERT_TRUE(rig.logIn());
    CSelectProjectDlg& dialog = open();
    EXPECT_EQ(dialog.objectName(), "dlg129");
    EXPECT_EQ(dialog.windowTitle(), " Tembrix Client - Select your project");
    EXPECT_EQ(dialog.findChild<QLabel*>("id1191")->text(), "Please choose your project");
    ASSERT_EQ(list().count(), 2);
    EXPECT_EQ(list().item(0)->text(), "Web Site\nMain site");
    EXPECT_EQ(list().item(1)->text(), "Support\nCustomer tickets");
    EXPECT_FALSE(list().item(0)->icon().pixmap(16, 16).isNull());
    EXPECT_EQ(list().toolTip(), " Select the project you want to record. ");
    EXPECT_EQ(button("id2").text(), "Exit") << "before logging has started";
}

TEST_F(ProjectSelection, ASecondOpenBringsTheSameWindowBack) {
    ASSERT_TRUE(rig.logIn());
    CSelectProjectDlg* first = &open();
    EXPECT_EQ(&open(), first);
}

TEST_F(ProjectSelectionWithStaleDefault, ADefaultProjectNoLongerListedSelectsTheFirst) {
    ASSERT_TRUE(rig.logIn());
    open();
    EXPECT_EQ(list().currentRow(), 0);
}

TEST_F(ProjectSelection, OkMakesTheProjectBeingEditedAndAsksForTheTaskDialog) {
    ASSERT_TRUE(rig.logIn());
    open();
    list().setCurrentRow(1);
    slot->findChild<QCheckBox*>("id1000")->setChecked(true);
    button("id1").click();
    deleteClosedWindows();
    EXPECT_TRUE(slot.isNull());
    const std::optional<ProjectRecord> edited = rig.client().projects().projectBeingEdited();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->id, "35");
    EXPECT_TRUE(rig.client().tray()->newProjectSelected());
    EXPECT_TRUE(called("openTaskDialog"));
    EXPECT_FALSE(rig.ui.quitRequested);
    EXPECT_TRUE(rig.config().readYesNo(cfg::kDefaultProjectOn, false));
    EXPECT_EQ(rig.config().read(cfg::kDefaultProjectId), "35");
}

TEST_F(ProjectSelection, ExitBeforeLoggingHasStartedLogsOut) {
    ASSERT_TRUE(rig.logIn());
    open();
    button("id2").click();
    deleteClosedWindows();
    EXPECT_TRUE(slot.isNull());
    EXPECT_TRUE(rig.ui.quitRequested);
    EXPECT_FALSE(called("openTaskDialog"));
}

TEST_F(ProjectSelection, RefreshTellsThatTheListWasRefreshed) {
    ASSERT_TRUE(rig.logIn());
    open();
    QMetaObject::invokeMethod(slot->findChild<QWidget*>("id1243"), "clicked");
    rig.loop.advance(std::chrono::seconds(1));
    EXPECT_EQ(rig.ui.shownBoxes(),
              (std::vector<test::ShownMessage>{
                  {"Project list has been refreshed", "Tembrix Client - Success "}}));
    EXPECT_EQ(list().count(), 2);
}

TEST_F(ProjectSelection, OpenedWithAnExceptionItRefreshesAndReportsIt) {
    ASSERT_TRUE(rig.logIn());
    rig.client().tray()->TurnOnAppException(
        100078, "Your daily limit of 60 minutes has been reached.", false);
    open(100078);
    rig.loop.advance(std::chrono::seconds(1));
    EXPECT_EQ(rig.ui.shownBoxes(),
              (std::vector<test::ShownMessage>{{"Your daily limit of 60 minutes has been reached.",
                                                "Tembrix Client - Warning "}}));
    EXPECT_TRUE(rig.client().tray()->suspended());
    EXPECT_EQ(button("id2").text(), "Exit");
    rig.ui.answer(BoxAnswer::Ok);
    EXPECT_FALSE(rig.ui.quitRequested);
}

}  // namespace
}  // namespace tx

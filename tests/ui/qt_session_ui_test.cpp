// The router of the session's windows on the real client: each window exists once, message boxes
// answer once through the loop, and a window the session closes reports nothing back.

#include "ui/qt_session_ui.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <vector>

#include "tests/support/ui_client_rig.h"
#include "ui/login/c_client_dlg.h"
#include "ui/tray/tray_presenter.h"

namespace tx {
namespace {

using namespace std::chrono_literals;

class QtSessionUiTest : public testing::Test {
  protected:
    QtSessionUiTest() { windows().attach(rig.client()); }

    QtSessionUi& windows() { return static_cast<QtSessionUi&>(rig.frontUi()); }

    // Logged in with the first project being edited, as the project selection leaves it.
    void logInAndEditFirstProject() {
        ASSERT_TRUE(rig.logIn());
        ASSERT_TRUE(rig.client().projects().setProjectBeingEdited(0));
    }

    // What deleteLater() and queued calls left behind, then the session's due steps.
    void settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        rig.loop.advance(0s);
    }

    test::UiClientRig rig{test::kTwoProjectSeed, "", [](test::UiClientRig& made) {
                              return std::make_unique<QtSessionUi>(made.loop, made.state(),
                                                                   made.secrets, made.tasks);
                          }};
};

TEST_F(QtSessionUiTest, EachWindowOpensOnceAndAgainAfterItClosed) {
    logInAndEditFirstProject();
    windows().openProjectDialog(0);
    CSelectProjectDlg* project = windows().projectDialog();
    ASSERT_NE(project, nullptr);
    EXPECT_EQ(project->parentWidget(), &windows().loginDialog());
    windows().openProjectDialog(0);
    EXPECT_EQ(windows().projectDialog(), project);
    EXPECT_EQ(windows().loginDialog().findChildren<CSelectProjectDlg*>().size(), 1u);

    windows().openTaskDialog(false);
    CRecordActivity* task = windows().taskDialog();
    ASSERT_NE(task, nullptr);
    windows().openTaskDialog(false);
    EXPECT_EQ(windows().taskDialog(), task);
    EXPECT_TRUE(windows().taskDialogOpen());
    EXPECT_TRUE(windows().projectDialogOpen());

    // Closed, it is forgotten; the next call makes a new one.
    project->close();
    settle();
    EXPECT_FALSE(windows().projectDialogOpen());
    windows().openProjectDialog(0);
    ASSERT_NE(windows().projectDialog(), nullptr);
    EXPECT_EQ(windows().loginDialog().findChildren<CSelectProjectDlg*>().size(), 1u);
}

// Before logging has started the task dialog cannot be cancelled; when the session closes it (a
// suspension, an exception) it goes without a word: no cancel reaches the session, which would
// open the project selection again.
TEST_F(QtSessionUiTest, ATaskDialogTheSessionClosesReportsNothing) {
    logInAndEditFirstProject();
    windows().openTaskDialog(false);
    ASSERT_NE(windows().taskDialog(), nullptr);
    windows().closeTaskDialog();
    settle();
    EXPECT_EQ(windows().taskDialog(), nullptr);
    EXPECT_EQ(windows().projectDialog(), nullptr);
}

TEST_F(QtSessionUiTest, AMessageBoxAnswersOnceThroughTheLoop) {
    std::vector<BoxAnswer> answers;
    windows().showMessageBox(MessageBox{"Sure?", "Caption", BoxIcon::Warning, BoxButtons::YesNo},
                             [&](BoxAnswer answer) { answers.push_back(answer); });
    auto* box = windows().loginDialog().findChild<QMessageBox*>("messageBox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("Sure?"));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Caption"));
    EXPECT_EQ(box->windowModality(), Qt::WindowModal);
    box->button(QMessageBox::Yes)->click();
    EXPECT_TRUE(answers.empty()) << "answered before the loop ran";
    settle();
    EXPECT_EQ(answers, std::vector<BoxAnswer>{BoxAnswer::Yes});
    settle();
    EXPECT_EQ(answers.size(), 1u);
    EXPECT_EQ(windows().loginDialog().findChild<QMessageBox*>("messageBox"), nullptr);
}

TEST_F(QtSessionUiTest, TheSessionsNoticesReachTheStatusStrip) {
    logInAndEditFirstProject();
    windows().showStatusNotice("Tembrix Client has been suspended", 0);
    ASSERT_NE(windows().trayPresenter().statusStrip(), nullptr);
    EXPECT_TRUE(windows().trayPresenter().statusStrip()->isVisible());
    windows().closeStatusWindow();
    settle();
    EXPECT_EQ(windows().trayPresenter().statusStrip(), nullptr);
}

TEST_F(QtSessionUiTest, QuittingEndsTheSessionsLoop) {
    windows().quitApplication();
    EXPECT_TRUE(rig.loop.quitted());
}

}  // namespace
}  // namespace tx

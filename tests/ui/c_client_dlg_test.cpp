#include "ui/login/c_client_dlg.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "foundation/config_keys.h"
#include "foundation/login_info.h"
#include "tests/support/ui_client_rig.h"
#include "ui/controls/object_names.h"

namespace tx {
namespace {

class NoOpenWindows final : public OpenWindows {
  public:
    bool taskDialogOpen() const override { return false; }
    bool projectDialogOpen() const override { return false; }
};

bool Called(const test::RecordingSessionUi& ui, const std::string& line) {
    return std::find(ui.calls.begin(), ui.calls.end(), line) != ui.calls.end();
}

class LoginDialog : public testing::Test {
  protected:
    void logInWith(const std::string& userName, const std::string& password) {
        dialog.findChild<QLineEdit*>("id1031")->setText(Q(userName));
        dialog.findChild<QLineEdit*>("id1003")->setText(Q(password));
        dialog.findChild<QPushButton*>("id1")->click();
        rig.loop.advance(std::chrono::seconds(1));
    }

    test::UiClientRig rig;
    NoOpenWindows windows;
    CClientDlg dialog{rig.context(), windows};
};

TEST_F(LoginDialog, ShowsItsControlsFilledFromTheStoredLogin) {
    test::UiClientRig stored(test::kTwoProjectSeed,
                             "<Login UserName=\"bob\" RememberPassword=\"no\"/>");
    CClientDlg filled(stored.context(), windows);
    filled.show();
    EXPECT_EQ(filled.objectName(), "dlg102");
    EXPECT_EQ(filled.windowTitle(), " Tembrix Client - Login");
    auto* user = filled.findChild<QLineEdit*>("id1031");
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->text(), "bob");
    EXPECT_EQ(user->toolTip(), " Please enter your user login here ");
    EXPECT_TRUE(user->hasFocus() || filled.focusWidget() == user);
    EXPECT_EQ(filled.findChild<QLineEdit*>("id1003")->echoMode(), QLineEdit::Password);
    auto* remember = filled.findChild<QCheckBox*>("id1041");
    EXPECT_TRUE(remember->isEnabled());
    EXPECT_FALSE(remember->isChecked());
    EXPECT_FALSE(filled.findChild<QPushButton*>("id1075")->isEnabled());
    EXPECT_TRUE(filled.findChild<QPushButton*>("id1")->isDefault());
}

TEST_F(LoginDialog, RememberPasswordNeedsASecretService) {
    test::MemorySecretStore none(false);
    UiContext context{rig.loop, rig.state(), none, rig.client(), rig.tasks, rig.ui};
    CClientDlg withoutSecrets(context, windows);
    rig.loop.advance(std::chrono::seconds(0));
    auto* remember = withoutSecrets.findChild<QCheckBox*>("id1041");
    EXPECT_FALSE(remember->isEnabled());
    EXPECT_FALSE(remember->isChecked());
    EXPECT_FALSE(remember->toolTip().isEmpty());
    EXPECT_EQ(remember->accessibleDescription(), remember->toolTip());
}

// The dialog shows the stored name at once; the remembered password arrives from the Secret
// Service as a later step, so the first paint never waits for the desktop's secret service.
TEST_F(LoginDialog, TheRememberedPasswordArrivesAfterTheDialogIsUp) {
    rig.config().write(cfg::kLoginUserName, test::kTwoProjectUser);
    rig.config().writeYesNo(cfg::kLoginRememberPassword, true);
    ASSERT_TRUE(rig.secrets.store(kLoginSecretKind, test::kTwoProjectUser, "kept"));
    CClientDlg remembered(rig.context(), windows);
    auto* password = remembered.findChild<QLineEdit*>("id1003");
    EXPECT_EQ(remembered.findChild<QLineEdit*>("id1031")->text(), QString(test::kTwoProjectUser));
    EXPECT_TRUE(password->text().isEmpty());
    rig.loop.advance(std::chrono::seconds(0));
    EXPECT_EQ(password->text(), QStringLiteral("kept"));
    EXPECT_TRUE(remembered.findChild<QCheckBox*>("id1041")->isChecked());
}

TEST_F(LoginDialog, ValidatesTheUserNameBeforeLoggingIn) {
    logInWith("   ", test::kTwoProjectPassword);
    EXPECT_EQ(rig.ui.shownBoxes(),
              (std::vector<test::ShownMessage>{{"Please enter user name", ""}}));
    rig.ui.answer(BoxAnswer::Ok);
    rig.ui.calls.clear();

    logInWith(std::string(65, 'a'), test::kTwoProjectPassword);
    EXPECT_TRUE(rig.ui.calls.empty());
    EXPECT_TRUE(dialog.findChild<QPushButton*>("id1")->isEnabled());
}

TEST_F(LoginDialog, AWrongPasswordIsRefusedAndTheDialogStaysUsable) {
    dialog.show();
    logInWith(test::kTwoProjectUser, "wrong");
    ASSERT_EQ(rig.ui.boxes.size(), 1u);
    rig.ui.answer(BoxAnswer::Ok);
    rig.loop.advance(std::chrono::seconds(1));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.findChild<QPushButton*>("id1")->isEnabled());
    EXPECT_EQ(rig.client().tray(), nullptr);
}

TEST_F(LoginDialog, TheRightPasswordHidesTheDialogAndOpensTheProjectSelection) {
    dialog.show();
    logInWith(test::kTwoProjectUser, test::kTwoProjectPassword);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_NE(rig.client().tray(), nullptr);
    EXPECT_TRUE(Called(rig.ui, "updateTray"));
    EXPECT_TRUE(Called(rig.ui, "openProjectDialog 0"));
    EXPECT_FALSE(rig.ui.quitRequested);
}

TEST_F(LoginDialog, CancelAndClosingEndTheProgram) {
    dialog.show();
    dialog.findChild<QPushButton*>("id2")->click();
    EXPECT_TRUE(rig.ui.quitRequested);
    rig.ui.quitRequested = false;
    dialog.close();
    EXPECT_TRUE(rig.ui.quitRequested);
}

TEST_F(LoginDialog, TheForgottenPasswordLinkOpensTheRetrievalPage) {
    auto* link = dialog.findChild<QWidget*>("id1034");
    ASSERT_NE(link, nullptr);
    QMetaObject::invokeMethod(link, "clicked");
    ASSERT_EQ(rig.ui.calls.size(), 1u);
    EXPECT_TRUE(rig.ui.calls[0].starts_with("openInBrowser http://"));
    EXPECT_TRUE(rig.ui.calls[0].ends_with("/app/client.cgi?action=retrieve_password"));
}

}  // namespace
}  // namespace tx

#include "protocol/login_button.h"

#include <gtest/gtest.h>

#include "foundation/login_info.h"
#include "tests/support/login_session.h"
#include "tests/support/memory_secret_store.h"

namespace tx {
namespace {

constexpr const char* kPassword = "S3cret!pw";
constexpr const char* kAccepted =
    "statuscode=1&servertime=1790000500&userid=77&sessionkey=0123456789";

class LoginButtonTest : public test::LoginSessionTest {
  protected:
    LoginButtonTest() {
        addSecret(kPassword);
        config_.write(cfg::kServerHostName, "primary.example");
        config_.write(cfg::kServerAltHostName, "backup.example");
    }

    LoginButtonServices services() {
        return LoginButtonServices{config_,
                                   secrets_,
                                   builtIn_,
                                   log_,
                                   operations_,
                                   ui_,
                                   login_,
                                   "Tembrix Client",
                                   [this] { return hasActiveProject_; },
                                   [this] { calls_.push_back("start session"); },
                                   [this] { calls_.push_back("log out"); }};
    }

    LoginButtonOutcome press(const std::string& userName, bool remember = false) {
        LoginButtonServices s = services();
        return OnLoginButton({userName, kPassword, remember}, s);
    }

    test::MemorySecretStore secrets_;
    BuiltInServers builtIn_;
    bool hasActiveProject_ = true;
    std::vector<std::string> calls_;
};

TEST_F(LoginButtonTest, UserNameLengthIsCheckedBeforeTrimming) {
    EXPECT_EQ(press(std::string(65, 'a')), LoginButtonOutcome::Ignored);
    EXPECT_EQ(press(" " + std::string(64, 'a')), LoginButtonOutcome::Ignored);
    EXPECT_TRUE(winInet_.posts.empty());
    EXPECT_TRUE(ui_.events.empty());

    winInet_.reply(kAccepted);
    EXPECT_EQ(press(std::string(64, 'a')), LoginButtonOutcome::SessionStarted);
    winInet_.reply(kAccepted);
    EXPECT_EQ(press(std::string(64, '\xC3') + std::string()), LoginButtonOutcome::SessionStarted)
        << "a lone byte counts as one character";
}

TEST_F(LoginButtonTest, EmptyUserNameAsksForOne) {
    EXPECT_EQ(press("  \t "), LoginButtonOutcome::MissingUserName);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Please enter user name");
    EXPECT_TRUE(winInet_.posts.empty());
}

TEST_F(LoginButtonTest, SuccessfulLoginStoresTheLoginAndStartsTheSession) {
    winInet_.reply(kAccepted);
    EXPECT_EQ(press("  jane@example.com ", true), LoginButtonOutcome::SessionStarted);
    ASSERT_EQ(winInet_.posts.size(), 1u);
    EXPECT_EQ(winInet_.posts[0].address, "https://primary.example/vud3/dispatcher.php");
    EXPECT_NE(winInet_.posts[0].body.find("&username=jane%40example%2Ecom&"), std::string::npos);
    EXPECT_EQ(ui_.events, (std::vector<std::string>{"disable", "wait", "arrow", "hide"}));
    EXPECT_EQ(calls_, std::vector<std::string>{"start session"});
    EXPECT_EQ(config_.read(cfg::kLoginUserName), "jane@example.com");
    EXPECT_EQ(ReadLoginInfo(config_, secrets_, log_).password, "S3cret!pw");
    EXPECT_TRUE(
        log_.contains("trace|UserLogin Result|Use MainServer: "
                      "https://primary.example/vud3/dispatcher.php (ValidateCert=1)"));
    EXPECT_TRUE(log_.contains("debug|[ClientDlg]|p_DlgRecordActivity==NULL [1]"));
    EXPECT_TRUE(log_.contains("debug|[ClientDlg]|p_DlgSelectProject==NULL [0]"));
}

TEST_F(LoginButtonTest, NoServerReachableShowsCannotConnect) {
    EXPECT_EQ(press("jane"), LoginButtonOutcome::NoConnection);
    EXPECT_EQ(winInet_.posts.size(), 3u) << "primary and both backups";
    EXPECT_EQ(winHttp_.posts.size(), 3u) << "then with the other transport";
    for (const test::RecordedPost& post : winInet_.posts) {
        EXPECT_EQ(post.address.rfind("https://", 0), 0u) << "never plain http";
    }
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Cannot connect to the server. Please try again later.");
    EXPECT_EQ(ui_.messages[0].title, "Login");
    EXPECT_EQ(ui_.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(ui_.events,
              (std::vector<std::string>{"disable", "wait", "arrow", "enable", "focus"}));
    EXPECT_EQ(config_.read(cfg::kLoginUserName), "") << "nothing stored";
}

TEST_F(LoginButtonTest, RefusedLoginLeavesTheDialogOpen) {
    winInet_.reply("statuscode=0&reason=1");
    EXPECT_EQ(press("jane"), LoginButtonOutcome::Refused);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text, "Wrong user name or password. Please try again.");
    EXPECT_EQ(ui_.events,
              (std::vector<std::string>{"disable", "wait", "arrow", "enable", "focus"}));
    EXPECT_EQ(winInet_.posts.size(), 1u) << "a refusal is an answer: no other server is tried";
}

TEST_F(LoginButtonTest, NoActiveProjectLogsOutAgain) {
    hasActiveProject_ = false;
    winInet_.reply(kAccepted);
    EXPECT_EQ(press("jane"), LoginButtonOutcome::NoActiveProject);
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_EQ(ui_.messages[0].text,
              "You do not have any active project assigned to you.\nPlease contact your manager "
              "to assign an active project to you.");
    EXPECT_EQ(ui_.messages[0].title, "Tembrix Client - Error");
    EXPECT_EQ(calls_, std::vector<std::string>{"log out"});
}

TEST_F(LoginButtonTest, SystemMessageStoresTheNewHostFirstAndIsShownOnce) {
    winInet_.reply(std::string(kAccepted) +
                   "&sysmessage_title=Notice&sysmessage_body=Moving%20soon"
                   "&new_host=next.example");
    EXPECT_EQ(press("jane"), LoginButtonOutcome::SessionStarted);
    EXPECT_EQ(ui_.events, (std::vector<std::string>{"disable", "wait", "arrow", "hide",
                                                    "sysmessage Notice|Moving soon|0"}));
    EXPECT_EQ(config_.read(cfg::kServerHostName), "next.example");
    EXPECT_NE(test::ReadWholeFile(folder_ / "config.xml").find("next.example"), std::string::npos)
        << "saved at once";
    EXPECT_EQ(login_.options().sysMessageBody, "");
    EXPECT_EQ(login_.options().newHost, "");
}

TEST_F(LoginButtonTest, ShutdownSystemMessageEndsTheClient) {
    winInet_.reply(std::string(kAccepted) + "&sysmessage_body=Bye&sysmessage_shutdown=1");
    EXPECT_EQ(press("jane"), LoginButtonOutcome::LoggedInAndQuitting);
    EXPECT_EQ(ui_.quits, 1);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(config_.read(cfg::kServerHostName), "primary.example");
}

TEST_F(LoginButtonTest, TestInstallationGetsOneAttempt) {
    config_.write(cfg::kServerHostName, login_.deployment().testInstallationHost);
    winInet_.reply(kAccepted);
    EXPECT_EQ(press("jane"), LoginButtonOutcome::SessionStarted);
    ASSERT_EQ(winInet_.posts.size(), 1u);

    EXPECT_EQ(press("jane"), LoginButtonOutcome::NoConnection);
    EXPECT_EQ(winInet_.posts.size(), 2u);
    EXPECT_TRUE(winHttp_.posts.empty())
        << "the current address is the test installation: one login, no other server or "
           "transport";
}

}  // namespace
}  // namespace tx

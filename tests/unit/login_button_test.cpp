#include "protocol/login_button.h"

#include <gtest/gtest.h>

#include "foundation/login_info.h"
#include "tests/support/memory_secret_store.h"
#include "tests/unit/login_test_support.h"

namespace tx {
namespace {

constexpr const char* kAccepted =
    "statuscode=1&servertime=1790000500&userid=77&sessionkey=0123456789";

class LoginButtonTest : public testing::Test {
  protected:
    LoginButtonTest() {
        h_.config.write(cfg::kServerHostName, "primary.example");
        h_.config.write(cfg::kServerAltHostName, "backup.example");
    }

    LoginButtonServices services() {
        return LoginButtonServices{h_.config,
                                   secrets_,
                                   builtIn_,
                                   h_.log,
                                   h_.operations,
                                   h_.ui,
                                   login_,
                                   "Tembrix Client",
                                   [this] { return hasActiveProject_; },
                                   [this] { calls_.push_back("start session"); },
                                   [this] { calls_.push_back("log out"); }};
    }

    LoginButtonOutcome press(const std::string& userName, bool remember = false) {
        LoginButtonServices s = services();
        return OnLoginButton({userName, "S3cret!pw", remember}, s);
    }

    test::login::LoginHarness h_;
    test::MemorySecretStore secrets_;
    BuiltInServers builtIn_;
    LoginRequest login_{h_.services()};
    bool hasActiveProject_ = true;
    std::vector<std::string> calls_;
};

TEST_F(LoginButtonTest, UserNameLengthIsCheckedBeforeTrimming) {
    EXPECT_EQ(press(std::string(65, 'a')), LoginButtonOutcome::Ignored);
    EXPECT_EQ(press(" " + std::string(64, 'a')), LoginButtonOutcome::Ignored);
    EXPECT_TRUE(h_.winInet.posts.empty());
    EXPECT_TRUE(h_.ui.events.empty());

    h_.winInet.reply(kAccepted);
    EXPECT_EQ(press(std::string(64, 'a')), LoginButtonOutcome::SessionStarted);
    h_.winInet.reply(kAccepted);
    EXPECT_EQ(press(std::string(64, '\xC3') + std::string()), LoginButtonOutcome::SessionStarted)
        << "a lone byte counts as one character";
}

TEST_F(LoginButtonTest, EmptyUserNameAsksForOne) {
    EXPECT_EQ(press("  \t "), LoginButtonOutcome::MissingUserName);
    ASSERT_EQ(h_.ui.messages.size(), 1u);
    EXPECT_EQ(h_.ui.messages[0].text, "Please enter user name");
    EXPECT_TRUE(h_.winInet.posts.empty());
}

TEST_F(LoginButtonTest, SuccessfulLoginStoresTheLoginAndStartsTheSession) {
    h_.winInet.reply(kAccepted);
    EXPECT_EQ(press("  jane@example.com ", true), LoginButtonOutcome::SessionStarted);
    ASSERT_EQ(h_.winInet.posts.size(), 1u);
    EXPECT_EQ(h_.winInet.posts[0].address, "https://primary.example/vud3/dispatcher.php");
    EXPECT_NE(h_.winInet.posts[0].body.find("&username=jane%40example%2Ecom&"), std::string::npos);
    EXPECT_EQ(h_.ui.events, (std::vector<std::string>{"disable", "wait", "arrow", "hide"}));
    EXPECT_EQ(calls_, std::vector<std::string>{"start session"});
    EXPECT_EQ(h_.config.read(cfg::kLoginUserName), "jane@example.com");
    EXPECT_EQ(ReadLoginInfo(h_.config, secrets_, h_.log).password, "S3cret!pw");
    EXPECT_TRUE(
        h_.log.contains("trace|UserLogin Result|Use MainServer: "
                        "https://primary.example/vud3/dispatcher.php (ValidateCert=1)"));
    EXPECT_TRUE(h_.log.contains("debug|[ClientDlg]|p_DlgRecordActivity==NULL [1]"));
    EXPECT_TRUE(h_.log.contains("debug|[ClientDlg]|p_DlgSelectProject==NULL [0]"));
}

TEST_F(LoginButtonTest, NoServerReachableShowsCannotConnect) {
    EXPECT_EQ(press("jane"), LoginButtonOutcome::NoConnection);
    EXPECT_EQ(h_.winInet.posts.size(), 3u) << "primary and both backups";
    EXPECT_EQ(h_.winHttp.posts.size(), 3u) << "then with the other transport";
    for (const test::login::ScriptedPost& post : h_.winInet.posts) {
        EXPECT_EQ(post.address.rfind("https://", 0), 0u) << "never plain http";
    }
    ASSERT_EQ(h_.ui.messages.size(), 1u);
    EXPECT_EQ(h_.ui.messages[0].text, "Cannot connect to the server. Please try again later.");
    EXPECT_EQ(h_.ui.messages[0].title, "Login");
    EXPECT_EQ(h_.ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(h_.ui.events,
              (std::vector<std::string>{"disable", "wait", "arrow", "enable", "focus"}));
    EXPECT_EQ(h_.config.read(cfg::kLoginUserName), "") << "nothing stored";
}

TEST_F(LoginButtonTest, RefusedLoginLeavesTheDialogOpen) {
    h_.winInet.reply("statuscode=0&reason=1");
    EXPECT_EQ(press("jane"), LoginButtonOutcome::Refused);
    ASSERT_EQ(h_.ui.messages.size(), 1u);
    EXPECT_EQ(h_.ui.messages[0].text, "Wrong user name or password. Please try again.");
    EXPECT_EQ(h_.ui.events,
              (std::vector<std::string>{"disable", "wait", "arrow", "enable", "focus"}));
    EXPECT_EQ(h_.winInet.posts.size(), 1u) << "a refusal is an answer: no other server is tried";
}

TEST_F(LoginButtonTest, NoActiveProjectLogsOutAgain) {
    hasActiveProject_ = false;
    h_.winInet.reply(kAccepted);
    EXPECT_EQ(press("jane"), LoginButtonOutcome::NoActiveProject);
    ASSERT_EQ(h_.ui.messages.size(), 1u);
    EXPECT_EQ(h_.ui.messages[0].text,
              "You do not have any active project assigned to you.\nPlease contact your manager "
              "to assign an active project to you.");
    EXPECT_EQ(h_.ui.messages[0].title, "Tembrix Client - Error");
    EXPECT_EQ(calls_, std::vector<std::string>{"log out"});
}

TEST_F(LoginButtonTest, SystemMessageStoresTheNewHostFirstAndIsShownOnce) {
    h_.winInet.reply(std::string(kAccepted) +
                     "&sysmessage_title=Notice&sysmessage_body=Moving%20soon"
                     "&new_host=next.example");
    EXPECT_EQ(press("jane"), LoginButtonOutcome::SessionStarted);
    EXPECT_EQ(h_.ui.events, (std::vector<std::string>{"disable", "wait", "arrow", "hide",
                                                      "sysmessage Notice|Moving soon|0"}));
    EXPECT_EQ(h_.config.read(cfg::kServerHostName), "next.example");
    EXPECT_NE(test::ReadWholeFile(h_.folder / "config.xml").find("next.example"), std::string::npos)
        << "saved at once";
    EXPECT_EQ(login_.options().sysMessageBody, "");
    EXPECT_EQ(login_.options().newHost, "");
}

TEST_F(LoginButtonTest, ShutdownSystemMessageEndsTheClient) {
    h_.winInet.reply(std::string(kAccepted) + "&sysmessage_body=Bye&sysmessage_shutdown=1");
    EXPECT_EQ(press("jane"), LoginButtonOutcome::LoggedInAndQuitting);
    EXPECT_EQ(h_.ui.quits, 1);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(h_.config.read(cfg::kServerHostName), "primary.example");
}

TEST_F(LoginButtonTest, TestInstallationGetsOneAttempt) {
    h_.config.write(cfg::kServerHostName, login_.deployment().testInstallationHost);
    h_.winInet.reply(kAccepted);
    EXPECT_EQ(press("jane"), LoginButtonOutcome::SessionStarted);
    ASSERT_EQ(h_.winInet.posts.size(), 1u);

    EXPECT_EQ(press("jane"), LoginButtonOutcome::NoConnection);
    EXPECT_EQ(h_.winInet.posts.size(), 2u);
    EXPECT_TRUE(h_.winHttp.posts.empty())
        << "the current address is the test installation: one login, no other server or "
           "transport";
}

}  // namespace
}  // namespace tx

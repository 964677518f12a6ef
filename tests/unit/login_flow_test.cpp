#include "engine/login_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "foundation/login_info.h"
#include "tests/support/holding_task_runner.h"
#include "tests/support/login_flow_rig.h"
#include "tests/support/login_session.h"
#include "tests/support/memory_secret_store.h"

namespace tx {
namespace {

constexpr const char* kPassword = "S3cret!pw";
constexpr const char* kAccepted =
    "statuscode=1&servertime=1790000500&userid=77&sessionkey=0123456789";
constexpr const char* kUpgradeUrl = "https://get.example/client";
constexpr const char* kWrong = "Wrong user name or password. Please try again.";
constexpr const char* kCannotConnect = "Cannot connect to the server. Please try again later.";
constexpr const char* kNoActiveProject =
    "You do not have any active project assigned to you.\nPlease contact your manager to assign "
    "an active project to you.";

class LoginFlowTest : public test::LoginSessionTest {
  protected:
    LoginFlowTest() {
        addSecret(kPassword);
        config_.write(cfg::kServerHostName, "primary.example");
        config_.write(cfg::kServerAltHostName, "backup.example");
    }

    test::LoginFlowRigParts parts() {
        return test::LoginFlowRigParts{config_,
                                       secrets_,
                                       builtIn_,
                                       log_,
                                       operations_,
                                       login_,
                                       [this] { return hasActiveProject_; },
                                       [this] { calls_.push_back("start session"); },
                                       [this] { calls_.push_back("log out"); }};
    }

    // Presses "Log In" and answers everything the step shows until it has ended.
    std::optional<LoginButtonOutcome> press(const std::string& userName, bool remember = false) {
        return rig_.press({userName, kPassword, remember});
    }

    int quits() const {
        return static_cast<int>(std::count(rig_.ui.calls.begin(), rig_.ui.calls.end(), "quit"));
    }

    test::MemorySecretStore secrets_;
    BuiltInServers builtIn_;
    bool hasActiveProject_ = true;
    // What the step asked of the session: "start session", "log out".
    std::vector<std::string> calls_;
    test::LoginFlowRig rig_{parts()};
};

TEST_F(LoginFlowTest, UserNameLengthIsCheckedBeforeTrimming) {
    EXPECT_EQ(press(std::string(65, 'a')), LoginButtonOutcome::Ignored);
    EXPECT_EQ(press(" " + std::string(64, 'a')), LoginButtonOutcome::Ignored);
    EXPECT_TRUE(winInet_.posts.empty());
    EXPECT_TRUE(rig_.ui.calls.empty());

    winInet_.reply(kAccepted);
    EXPECT_EQ(press(std::string(64, 'a')), LoginButtonOutcome::SessionStarted);
    winInet_.reply(kAccepted);
    EXPECT_EQ(press(std::string(64, '\xC3') + std::string()), LoginButtonOutcome::SessionStarted)
        << "a lone byte counts as one character";
}

TEST_F(LoginFlowTest, EmptyUserNameAsksForOne) {
    EXPECT_EQ(press("  \t "), LoginButtonOutcome::MissingUserName);
    ASSERT_EQ(rig_.ui.boxes.size(), 1u);
    EXPECT_EQ(rig_.ui.boxes[0].text, "Please enter user name");
    EXPECT_EQ(rig_.ui.boxes[0].icon, BoxIcon::None);
    EXPECT_EQ(rig_.ui.boxes[0].buttons, BoxButtons::Ok);
    EXPECT_TRUE(winInet_.posts.empty());
}

TEST_F(LoginFlowTest, SuccessfulLoginStoresTheLoginAndStartsTheSession) {
    winInet_.reply(kAccepted);
    EXPECT_EQ(press("  jane@example.com ", true), LoginButtonOutcome::SessionStarted);
    ASSERT_EQ(winInet_.posts.size(), 1u);
    EXPECT_EQ(winInet_.posts[0].address, "https://primary.example/vud3/dispatcher.php");
    EXPECT_NE(winInet_.posts[0].body.find("&username=jane%40example%2Ecom&"), std::string::npos);
    EXPECT_EQ(rig_.ui.calls, (std::vector<std::string>{"disable", "wait", "arrow", "hide"}));
    EXPECT_EQ(calls_, std::vector<std::string>{"start session"});
    EXPECT_EQ(config_.read(cfg::kLoginUserName), "jane@example.com");
    EXPECT_EQ(ReadLoginInfo(config_, secrets_, log_).password, "S3cret!pw");
    EXPECT_TRUE(
        log_.contains("trace|UserLogin Result|Use MainServer: "
                      "https://primary.example/vud3/dispatcher.php (ValidateCert=1)"));
    EXPECT_TRUE(log_.contains("debug|[ClientDlg]|p_DlgRecordActivity==NULL [1]"));
    EXPECT_TRUE(log_.contains("debug|[ClientDlg]|p_DlgSelectProject==NULL [0]"));
}

TEST_F(LoginFlowTest, NoServerReachableShowsCannotConnect) {
    EXPECT_EQ(press("jane"), LoginButtonOutcome::NoConnection);
    EXPECT_EQ(winInet_.posts.size(), 3u) << "primary and both backups";
    EXPECT_EQ(winHttp_.posts.size(), 3u) << "then with the other transport";
    for (const test::RecordedPost& post : winInet_.posts) {
        EXPECT_EQ(post.address.rfind("https://", 0), 0u) << "never plain http";
    }
    ASSERT_EQ(rig_.ui.boxes.size(), 1u);
    EXPECT_EQ(rig_.ui.boxes[0].text, kCannotConnect);
    EXPECT_EQ(rig_.ui.boxes[0].caption, "Login");
    EXPECT_EQ(rig_.ui.boxes[0].icon, BoxIcon::Warning);
    EXPECT_EQ(rig_.ui.calls,
              (std::vector<std::string>{"disable", "wait", "arrow",
                                        std::string("messageBox Login|") + kCannotConnect, "enable",
                                        "focus"}));
    EXPECT_EQ(config_.read(cfg::kLoginUserName), "") << "nothing stored";
}

TEST_F(LoginFlowTest, RefusedLoginLeavesTheDialogOpen) {
    winInet_.reply("statuscode=0&reason=1");
    EXPECT_EQ(press("jane"), LoginButtonOutcome::Refused);
    ASSERT_EQ(rig_.ui.boxes.size(), 1u);
    EXPECT_EQ(rig_.ui.boxes[0].text, kWrong);
    EXPECT_EQ(rig_.ui.calls, (std::vector<std::string>{"disable", "wait", "arrow",
                                                       std::string("messageBox Login|") + kWrong,
                                                       "enable", "focus"}));
    EXPECT_EQ(winInet_.posts.size(), 1u) << "a refusal is an answer: no other server is tried";
}

TEST_F(LoginFlowTest, NoActiveProjectLogsOutAgain) {
    hasActiveProject_ = false;
    winInet_.reply(kAccepted);
    EXPECT_EQ(press("jane"), LoginButtonOutcome::NoActiveProject);
    ASSERT_EQ(rig_.ui.boxes.size(), 1u);
    EXPECT_EQ(rig_.ui.boxes[0].text, kNoActiveProject);
    EXPECT_EQ(rig_.ui.boxes[0].caption, "Tembrix Client - Error");
    EXPECT_EQ(rig_.ui.boxes[0].icon, BoxIcon::Warning);
    EXPECT_EQ(calls_, std::vector<std::string>{"log out"});
}

TEST_F(LoginFlowTest, SystemMessageStoresTheNewHostFirstAndIsShownOnce) {
    winInet_.reply(std::string(kAccepted) +
                   "&sysmessage_title=Notice&sysmessage_body=Moving%20soon"
                   "&new_host=next.example");
    EXPECT_EQ(press("jane"), LoginButtonOutcome::SessionStarted);
    EXPECT_EQ(rig_.ui.calls, (std::vector<std::string>{"disable", "wait", "arrow", "hide",
                                                       "systemMessage Notice|Moving soon|0"}));
    EXPECT_EQ(config_.read(cfg::kServerHostName), "next.example");
    EXPECT_NE(test::ReadWholeFile(folder_ / "config.xml").find("next.example"), std::string::npos)
        << "saved at once";
    EXPECT_EQ(login_.options().sysMessageBody, "");
    EXPECT_EQ(login_.options().newHost, "");
}

TEST_F(LoginFlowTest, ShutdownSystemMessageEndsTheClient) {
    winInet_.reply(std::string(kAccepted) + "&sysmessage_body=Bye&sysmessage_shutdown=1");
    EXPECT_EQ(press("jane"), LoginButtonOutcome::LoggedInAndQuitting);
    EXPECT_EQ(quits(), 1);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(config_.read(cfg::kServerHostName), "primary.example");
}

TEST_F(LoginFlowTest, TestInstallationGetsOneAttempt) {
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

// The order of what the step shows and does, each answer given as the case says.
TEST_F(LoginFlowTest, StepsFollowEachOutcomeInOrder) {
    const std::string start[] = {"disable", "wait", "arrow"};
    const std::string backToDialog[] = {"enable", "focus"};
    const std::string url = kUpgradeUrl;
    const std::string fatal = "Tembrix Client- Error ";
    const std::string offered = std::string(kAccepted) + "&version=1.7&upgradeurl=";
    const struct {
        const char* name;
        std::string reply;  // empty: no server answers
        bool confirmUpgrade;
        bool hasActiveProject;
        std::vector<std::string> middle;  // between the start and the end
        bool backToDialog;
        LoginButtonOutcome outcome;
        std::vector<std::string> session;
    } cases[] = {
        {"refused",
         "statuscode=0",
         false,
         true,
         {std::string("messageBox Login|") + kWrong},
         true,
         LoginButtonOutcome::Refused,
         {}},
        {"no connection",
         "",
         false,
         true,
         {std::string("messageBox Login|") + kCannotConnect},
         true,
         LoginButtonOutcome::NoConnection,
         {}},
        {"address not allowed",
         "statuscode=7&reason=500002",
         false,
         true,
         {"messageBox " + fatal + "|You are not allowed to log in from the current IP address.",
          "quit"},
         true,
         LoginButtonOutcome::Refused,
         {}},
        {"forced upgrade, yes",
         "statuscode=9&version=1.7&upgradeurl=" + url,
         true,
         true,
         {"forcedUpgrade 1.7 " + url, "openInBrowser " + url, "quit"},
         true,
         LoginButtonOutcome::Refused,
         {}},
        {"forced upgrade, no",
         "statuscode=9&version=1.7&upgradeurl=" + url,
         false,
         true,
         {"forcedUpgrade 1.7 " + url, "quit"},
         true,
         LoginButtonOutcome::Refused,
         {}},
        {"optional upgrade, yes",
         offered + url,
         true,
         true,
         {"optionalUpgrade 1.7 " + url, "openInBrowser " + url, "quit"},
         true,
         LoginButtonOutcome::Refused,
         {}},
        {"optional upgrade of a file address, yes",
         offered + "file:///x",
         true,
         true,
         {"optionalUpgrade 1.7 file:///x", "quit"},
         true,
         LoginButtonOutcome::Refused,
         {}},
        {"optional upgrade, no",
         offered + url,
         false,
         true,
         {"optionalUpgrade 1.7 " + url, "wait", "arrow", "hide"},
         false,
         LoginButtonOutcome::SessionStarted,
         {"start session"}},
        {"system message with shutdown",
         std::string(kAccepted) + "&sysmessage_body=Bye&sysmessage_shutdown=1",
         false,
         true,
         {"hide", "systemMessage |Bye|1", "quit"},
         false,
         LoginButtonOutcome::LoggedInAndQuitting,
         {}},
        {"no active project",
         kAccepted,
         false,
         false,
         {"hide", "messageBox Tembrix Client - Error|" + std::string(kNoActiveProject)},
         false,
         LoginButtonOutcome::NoActiveProject,
         {"log out"}},
        {"success",
         kAccepted,
         false,
         true,
         {"hide"},
         false,
         LoginButtonOutcome::SessionStarted,
         {"start session"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LoginSession h;
        bool active = c.hasActiveProject;
        std::vector<std::string> session;
        test::MemorySecretStore secrets;
        const BuiltInServers builtIn;
        h.config_.write(cfg::kServerHostName, "primary.example");
        test::LoginFlowRig rig({h.config_, secrets, builtIn, h.log_, h.operations_, h.login_,
                                [&active] { return active; },
                                [&session] { session.push_back("start session"); },
                                [&session] { session.push_back("log out"); }});
        rig.confirmUpgrade = c.confirmUpgrade;
        if (!c.reply.empty()) {
            h.winInet_.reply(c.reply);
        }
        EXPECT_EQ(rig.press({"jane", kPassword, false}), c.outcome);
        std::vector<std::string> expected(std::begin(start), std::end(start));
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        if (c.backToDialog) {
            expected.insert(expected.end(), std::begin(backToDialog), std::end(backToDialog));
        }
        EXPECT_EQ(rig.ui.calls, expected);
        EXPECT_EQ(session, c.session);
        EXPECT_EQ(h.session_.userId(), c.outcome == LoginButtonOutcome::Refused ||
                                               c.outcome == LoginButtonOutcome::NoConnection
                                           ? ""
                                           : "77");
    }
}

// A confirmed upgrade opens only an http or https address; any other is logged instead.
TEST_F(LoginFlowTest, UpgradeAddressThatIsNoWebAddressIsNotOpened) {
    rig_.confirmUpgrade = true;
    winInet_.reply(std::string(kAccepted) + "&version=1.7&upgradeurl=file:///x");
    EXPECT_EQ(press("jane"), LoginButtonOutcome::Refused);
    EXPECT_TRUE(
        log_.contains("trace|[LogIn]|Upgrade address not opened: not an http or https address"));
    EXPECT_EQ(quits(), 1);
}

// A message box holds the step: the dialog comes back, and the session logs out, only once the
// person has answered it.
TEST_F(LoginFlowTest, MessageBoxesHoldTheStepUntilAnswered) {
    winInet_.reply("statuscode=0");
    rig_.start({"jane", kPassword, false});
    EXPECT_EQ(rig_.ui.calls.back(), std::string("messageBox Login|") + kWrong);
    EXPECT_FALSE(rig_.outcome);
    rig_.ui.answer(BoxAnswer::Ok);
    EXPECT_EQ(
        rig_.ui.takeCalls(),
        (std::vector<std::string>{"disable", "wait", "arrow",
                                  std::string("messageBox Login|") + kWrong, "enable", "focus"}));
    EXPECT_EQ(rig_.outcome, LoginButtonOutcome::Refused);

    hasActiveProject_ = false;
    winInet_.reply(kAccepted);
    rig_.start({"jane", kPassword, false});
    EXPECT_TRUE(calls_.empty()) << "no logout before the box is answered";
    EXPECT_FALSE(rig_.outcome);
    rig_.ui.answer(BoxAnswer::Ok);
    EXPECT_EQ(calls_, std::vector<std::string>{"log out"});
    EXPECT_EQ(rig_.outcome, LoginButtonOutcome::NoActiveProject);
}

// The session starts only once the system message has been closed; a shutdown message ends the
// program instead.
TEST_F(LoginFlowTest, SessionWaitsForTheSystemMessage) {
    for (const int shutdown : {0, 1}) {
        SCOPED_TRACE(shutdown);
        calls_.clear();
        rig_.ui.takeCalls();
        winInet_.reply(std::string(kAccepted) +
                       "&sysmessage_body=Bye&sysmessage_shutdown=" + std::to_string(shutdown));
        rig_.start({"jane", kPassword, false});
        EXPECT_EQ(rig_.ui.calls.back(), "systemMessage |Bye|" + std::to_string(shutdown));
        EXPECT_TRUE(calls_.empty());
        EXPECT_FALSE(rig_.outcome);
        EXPECT_TRUE(rig_.flow.running());
        rig_.ui.closeSystemMessage();
        EXPECT_FALSE(rig_.flow.running());
        EXPECT_EQ(login_.options().sysMessageBody, "");
        if (shutdown == 1) {
            EXPECT_EQ(rig_.ui.calls.back(), "quit");
            EXPECT_TRUE(calls_.empty());
            EXPECT_EQ(rig_.outcome, LoginButtonOutcome::LoggedInAndQuitting);
        } else {
            EXPECT_EQ(calls_, std::vector<std::string>{"start session"});
            EXPECT_EQ(rig_.outcome, LoginButtonOutcome::SessionStarted);
        }
    }
}

// The login's network work runs on the task runner: until it ends, the loop has only disabled
// the dialog and shown the wait cursor, and a second press does nothing.
TEST_F(LoginFlowTest, TheLoopDoesNotWaitForTheLogin) {
    test::HoldingTaskRunner held;
    test::LoginFlowRig rig(parts(), &held);
    winInet_.reply(kAccepted);
    rig.start({"jane", kPassword, false});
    EXPECT_EQ(rig.ui.calls, (std::vector<std::string>{"disable", "wait"}));
    EXPECT_TRUE(winInet_.posts.empty()) << "nothing sent on the loop";
    EXPECT_EQ(held.held.size(), 1u);
    EXPECT_FALSE(rig.outcome);

    std::optional<LoginButtonOutcome> second;
    rig.flow.OnLoginButton({"jane", kPassword, false},
                           [&second](LoginButtonOutcome ended) { second = ended; });
    EXPECT_EQ(second, LoginButtonOutcome::Ignored);
    EXPECT_EQ(held.held.size(), 1u);

    ASSERT_TRUE(held.releaseOne());
    EXPECT_EQ(winInet_.posts.size(), 1u);
    EXPECT_EQ(rig.ui.calls, (std::vector<std::string>{"disable", "wait"}))
        << "the outcome waits for the loop";
    rig.runDue();
    EXPECT_EQ(rig.ui.calls, (std::vector<std::string>{"disable", "wait", "arrow", "hide"}));
    EXPECT_EQ(rig.outcome, LoginButtonOutcome::SessionStarted);
}

// A declined optional upgrade goes on with the login on the task runner again.
TEST_F(LoginFlowTest, DeclinedUpgradeGoesOnOffTheLoop) {
    test::HoldingTaskRunner held;
    test::LoginFlowRig rig(parts(), &held);
    winInet_.reply(std::string(kAccepted) + "&version=1.7&upgradeurl=" + kUpgradeUrl);
    rig.start({"jane", kPassword, false});
    held.releaseOne();
    rig.runDue();
    EXPECT_EQ(session_.userId(), "") << "nothing set before the answer";
    rig.ui.answerUpgrade(false);
    EXPECT_EQ(held.held.size(), 1u);
    EXPECT_EQ(session_.userId(), "");
    held.releaseOne();
    rig.runDue();
    EXPECT_EQ(session_.userId(), "77");
    EXPECT_EQ(rig.outcome, LoginButtonOutcome::SessionStarted);
    EXPECT_EQ(winInet_.posts.size(), 1u) << "the same reply, not a second login";
}

}  // namespace
}  // namespace tx

#include "protocol/login_transport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/recording_logger.h"
#include "tests/support/recording_operations.h"

namespace tx {
namespace {

constexpr HttpVariation kWinInet = HttpVariation::WinInet;
constexpr HttpVariation kWinHttp = HttpVariation::WinHttp;

// Answers each (address, variation) as scripted, -1 when unscripted, and keeps the calls.
class ScriptedLogin {
  public:
    explicit ScriptedLogin(std::map<std::pair<std::string, HttpVariation>, int> script)
        : script_(std::move(script)) {}

    LoginAttempt attempt() {
        return [this](const std::string& dispatcher, HttpVariation variation) {
            calls.push_back(dispatcher + " " + HttpVariationName(variation));
            const auto found = script_.find({dispatcher, variation});
            return found == script_.end() ? -1 : found->second;
        };
    }
    std::vector<std::string> calls;

  private:
    std::map<std::pair<std::string, HttpVariation>, int> script_;
};

const std::string kPrimary = "https://primary.test/vud3/dispatcher.php";
const std::string kBackup = "https://backup.test/vud3/dispatcher.php";
const std::string kBackup2 = "https://backup2.test/vud3/dispatcher.php";
const std::array<std::string, 3> kAllServers = {kPrimary, kBackup, kBackup2};

class LoginTransportTest : public testing::Test {
  protected:
    LoginTransportOutcome run(ScriptedLogin& login, HttpVariation configured,
                              const std::array<std::string, 3>& servers = kAllServers) {
        return RunLoginTransportProcedure(servers, configured, login.attempt(), operations_, log_);
    }

    test::RecordingOperations operations_;
    test::RecordingLogger log_;
};

TEST_F(LoginTransportTest, UnreachablePrimaryGivesTheFirstBackupBeforeAnyTransportSwitch) {
    ScriptedLogin login({{{kBackup, kWinInet}, 1}});
    const LoginTransportOutcome outcome = run(login, kWinInet);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.variation, kWinInet);
    EXPECT_EQ(outcome.currentDispatcher, kBackup);
    EXPECT_EQ(login.calls, (std::vector<std::string>{kPrimary + " wininet", kBackup + " wininet"}));
    EXPECT_TRUE(operations_.items().empty());
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{"trace|Login|Log in (using wininet)"}));
}

TEST_F(LoginTransportTest, RefusalStopsTheSearch) {
    ScriptedLogin login({{{kPrimary, kWinHttp}, 0}});
    const LoginTransportOutcome outcome = run(login, kWinHttp);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.currentDispatcher, kPrimary);
    EXPECT_EQ(login.calls.size(), 1u);
}

TEST_F(LoginTransportTest, OtherTransportIsTriedAndKeptWhenItLogsIn) {
    ScriptedLogin login({{{kBackup2, kWinHttp}, 1}});
    const LoginTransportOutcome outcome = run(login, kWinInet);
    EXPECT_EQ(outcome.result, 1);
    EXPECT_EQ(outcome.variation, kWinHttp);
    EXPECT_EQ(outcome.currentDispatcher, kBackup2);
    EXPECT_EQ(operations_.items(), (std::vector<std::string>{"login|Switch to winhttp"}));
    EXPECT_TRUE(log_.contains("trace|Login|Switch to winhttp"));
}

TEST_F(LoginTransportTest, RefusalAfterTheSwitchKeepsTheConfiguredTransport) {
    ScriptedLogin login({{{kPrimary, kWinInet}, 0}});
    const LoginTransportOutcome outcome = run(login, kWinHttp);
    EXPECT_EQ(outcome.result, 0);
    EXPECT_EQ(outcome.variation, kWinHttp);
}

TEST_F(LoginTransportTest, EveryServerUnreachableEndsInMinusOneWithoutPlainHttp) {
    ScriptedLogin login({});
    const LoginTransportOutcome outcome = run(login, kWinHttp);
    EXPECT_EQ(outcome.result, -1);
    EXPECT_EQ(outcome.variation, kWinHttp);
    const std::vector<std::string> expected = {
        kPrimary + " winhttp", kBackup + " winhttp", kBackup2 + " winhttp",
        kPrimary + " wininet", kBackup + " wininet", kBackup2 + " wininet",
    };
    EXPECT_EQ(login.calls, expected);
    for (const std::string& call : login.calls) {
        EXPECT_EQ(call.find("http://"), std::string::npos) << call;
    }
    EXPECT_EQ(operations_.items(), (std::vector<std::string>{"login|Switch to wininet"}));
}

TEST_F(LoginTransportTest, EmptyBackupsAreSkipped) {
    ScriptedLogin login({});
    run(login, kWinInet, {kPrimary, "", kBackup2});
    EXPECT_EQ(login.calls,
              (std::vector<std::string>{kPrimary + " wininet", kBackup2 + " wininet",
                                        kPrimary + " winhttp", kBackup2 + " winhttp"}));
}

class LoadBalanceTest : public LoginTransportTest {
  protected:
    bool process(std::string_view lbUrl, bool answers) {
        return ProcessLoadBalanceURL(
            lbUrl, current_,
            [this, answers](const std::string& address) {
                pinged_.push_back(address);
                return answers;
            },
            operations_, log_);
    }

    std::string current_ = kPrimary;
    std::vector<std::string> pinged_;
};

TEST_F(LoadBalanceTest, EmptyValueChangesNothing) {
    EXPECT_FALSE(process("", true));
    EXPECT_EQ(current_, kPrimary);
    EXPECT_TRUE(pinged_.empty());
    EXPECT_TRUE(operations_.items().empty());
    EXPECT_TRUE(log_.lines().empty());
}

TEST_F(LoadBalanceTest, AnsweringServerBecomesTheCurrentAddress) {
    EXPECT_TRUE(process("https://lb7.test/base", true));
    const std::string moved = "https://lb7.test/base/vud3/dispatcher.php";
    EXPECT_EQ(current_, moved);
    EXPECT_EQ(pinged_, (std::vector<std::string>{moved}));
    EXPECT_EQ(operations_.items(),
              (std::vector<std::string>{"ch_host|Changed the host to lb7.test"}));
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{
                                "trace|[ProcessLoadBalanceURL]|==> Load balancing : " + moved,
                                "trace|[LogIn]|Ping load balancing server " + moved +
                                    " (ValidateCert=1), status=1"}));
}

TEST_F(LoadBalanceTest, SilentServerFallsBackToTheRememberedAddress) {
    const std::string plainPrimary = "http://primary.test/vud3/dispatcher.php";
    current_ = plainPrimary;
    EXPECT_TRUE(process("http://lb8.test", false));
    EXPECT_EQ(current_, plainPrimary);
    EXPECT_EQ(operations_.items(),
              (std::vector<std::string>{"ch_host|Changed the host to http://lb8.test"}));
    EXPECT_TRUE(
        log_.contains("trace|[LogIn]|Ping load balancing server "
                      "http://lb8.test/vud3/dispatcher.php (ValidateCert=1), status=0"));
    EXPECT_TRUE(log_.contains("trace|[LogIn]|Fall back to server " + plainPrimary));
}

// Plain text only for a configured http server: an https session never follows a load balancing
// address to plain http.
TEST_F(LoadBalanceTest, HttpsSessionRefusesAnAddressWithoutHttps) {
    for (const char* lbUrl : {"http://lb9.test", "lb9.test", "HTTP://lb9.test"}) {
        SCOPED_TRACE(lbUrl);
        EXPECT_FALSE(process(lbUrl, true));
        EXPECT_EQ(current_, kPrimary);
        EXPECT_TRUE(pinged_.empty());
        EXPECT_TRUE(operations_.items().empty());
        EXPECT_TRUE(
            log_.contains("trace|[ProcessLoadBalanceURL]|Load balancing address refused, "
                          "it is not https: " +
                          std::string(lbUrl)));
    }
    EXPECT_TRUE(process("HTTPS://lb9.test", true)) << "the scheme in any case";
}

}  // namespace
}  // namespace tx

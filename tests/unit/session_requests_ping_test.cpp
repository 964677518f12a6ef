#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/server_ping.h"
#include "tests/support/session_test.h"

namespace tx::test {
namespace {

class PingTest : public LoggedInSessionTest {
  protected:
    bool ping(bool useWinInet, bool synchronise, int& errorCode) {
        const ServerPing pinger(sessionServices(), serverClock_);
        return pinger.doPingServer(kDispatcher, useWinInet, false, synchronise, errorCode);
    }

    static std::string ExpectedBody() {
        return std::string("action=ping&type=windows&userid=12&mytime=1700000000&auth=") +
               Auth("userid=12&mytime=1700000000");
    }
};

TEST_F(PingTest, SendsSignedBodyWithTheChosenTransportAndCertificateCheck) {
    for (const bool useWinInet : {true, false}) {
        SCOPED_TRACE(useWinInet);
        ScriptedTransport& used = useWinInet ? winInet_ : winHttp_;
        ScriptedTransport& unused = useWinInet ? winHttp_ : winInet_;
        used.posts.clear();
        unused.posts.clear();
        used.script = {Reply("statuscode=1")};
        int errorCode = -5;
        EXPECT_TRUE(ping(useWinInet, false, errorCode));
        ASSERT_EQ(used.posts.size(), 1u);
        EXPECT_TRUE(unused.posts.empty());
        EXPECT_EQ(used.posts[0].address, kDispatcher);
        EXPECT_EQ(used.posts[0].body, ExpectedBody());
        EXPECT_FALSE(used.posts[0].options.validateCertificate);
        EXPECT_EQ(errorCode, -5);
    }
    EXPECT_TRUE(log_.contains("debug|doPingServer|After SendHttpPostUsingWinInet, status=1"));
    EXPECT_TRUE(
        log_.contains("debug|doPingServer|PostData=action=ping&type=windows&userid=12&mytime="
                      "1700000000&auth=***"));
    EXPECT_TRUE(log_.contains("trace|[doPingServer]|Ping server successfully"));
}

TEST_F(PingTest, NoReplyHandsOutTheTransportsCodeAndLogsIt) {
    winInet_.script = {NoReply(503, 0)};
    int errorCode = 0;
    EXPECT_FALSE(ping(true, true, errorCode));
    EXPECT_EQ(errorCode, 503);
    EXPECT_TRUE(log_.contains(
        "main|[doPingServer]|(WinInet) Receive **Invalid Status** (HttpStatus=503 LastError=0)"));
    EXPECT_TRUE(log_.contains(
        "debug|[doPingServer]|(WinInet) Receive **Invalid Status** (HttpStatus=503 LastError=0)"));

    winHttp_.script = {NoReply(0, 12002)};
    EXPECT_FALSE(ping(false, true, errorCode));
    EXPECT_EQ(errorCode, 12002);
    EXPECT_TRUE(
        log_.contains("debug|[doPingServer]|Ping server unsuccessfully (winhttp_status=0)"));
    EXPECT_TRUE(serverClock_.readings().empty());
}

TEST_F(PingTest, OnlyASuccessfulSynchronisingPingWithAServerTimeSetsTheClock) {
    struct Case {
        const char* reply;
        bool synchronise;
        bool result;
        std::vector<int64_t> readings;
    };
    const Case cases[] = {
        {"statuscode=1&servertime=1700000000", true, true, {1700000000}},
        {"statuscode=1&servertime=1700000000", false, true, {}},
        {"statuscode=1", true, true, {}},
        {"statuscode=1&servertime=", true, true, {}},
        {"statuscode=1&servertime=17x", true, true, {}},
        {"statuscode=0&servertime=1700000000", true, false, {}},
        {"servertime=1700000000", true, false, {}},
        {"statuscode=1\r\nservertime=1700000123\r\n", true, true, {1700000123}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        serverClock_.clearReadings();
        winHttp_.script = {Reply(c.reply)};
        int errorCode = 0;
        EXPECT_EQ(ping(false, c.synchronise, errorCode), c.result);
        EXPECT_EQ(serverClock_.readings(), c.readings);
    }
    EXPECT_TRUE(log_.contains("trace|[doPingServer]|Ping server unsuccessfully (status=0)"));
    EXPECT_TRUE(log_.contains("trace|[doPingServer]|Ping server unsuccessfully (status=)"));
}

TEST_F(PingTest, SyncTimeIsTheSynchronisingPingBetweenTwoTraceLines) {
    winInet_.script = {Reply("statuscode=1&servertime=1700000500")};
    const ServerPing pinger(sessionServices(), serverClock_);
    int errorCode = 0;
    EXPECT_TRUE(pinger.doSyncTimeFromServer(kDispatcher, true, true, errorCode));
    EXPECT_EQ(serverClock_.readings(), std::vector<int64_t>{1700000500});
    const std::vector<std::string> lines = log_.lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "trace|[doSyncTimeFromServer]|Start to sync time from server");
    EXPECT_EQ(lines.back(), "trace|[doSyncTimeFromServer]|Finish to sync time from server");
}

}  // namespace
}  // namespace tx::test

#include "protocol/request_sender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/session_test.h"

namespace tx {
namespace {

using test::kDispatcher;
using test::kSigningKey;
using test::NoReply;
using test::ReferenceHmacHex;
using test::Reply;
using test::ScriptedTransport;

constexpr const char* kProjectBody =
    "action=getproject&type=windows&userid=12&mytime=1700000000&auth=";

class RequestSenderTest : public test::LoggedInSessionTest {
  protected:
    static StandardRequest ProjectRequest() {
        StandardRequest request;
        request.function = "DoGetProject";
        request.intention = "About to retrieve projects";
        request.bodyBeforeAuth = kProjectBody;
        request.signing.kind = SigningTextKind::BodySection;
        request.beforeSendingLine = "Before sending HTTP request to retrieve projects: ";
        request.failureLine = "Get projects unsuccessfully";
        request.winHttpFailedLine = "Request to get projects failed";
        return request;
    }

    static RequestTarget Target(HttpVariation variation) { return {kDispatcher, true, variation}; }

    std::vector<std::string> expectedPreparation() const {
        const std::string shown = std::string(kProjectBody) + "***";
        return {
            "debug|DoGetProject|About to retrieve projects",
            "debug|DoGetProject|Prepare authentication token",
            "debug|DoGetProject|constructed authentication token",
            "debug|DoGetProject|Prepare to scramble data: " + shown,
            "debug|DoGetProject|Before sending HTTP request to retrieve projects: " + shown,
        };
    }
};

TEST_F(RequestSenderTest, SendsSignedBodyAndLogsTheStandardLines) {
    winInet_.script.push_back(Reply("statuscode=1&project=x"));
    const Result<std::string> reply =
        sender_.send(Target(HttpVariation::WinInet), ProjectRequest());

    ASSERT_TRUE(reply.isOk());
    EXPECT_EQ(*reply, "statuscode=1&project=x");
    ASSERT_EQ(winInet_.posts.size(), 1u);
    EXPECT_EQ(winInet_.posts[0].address, kDispatcher);
    EXPECT_EQ(
        winInet_.posts[0].body,
        std::string(kProjectBody) + ReferenceHmacHex(kSigningKey, "userid=12&mytime=1700000000"));
    std::vector<std::string> expected = expectedPreparation();
    expected.push_back("trace|DoGetProject|After SendHttpPostUsingWinInet, status=1");
    EXPECT_EQ(log_.lines(), expected);
}

TEST_F(RequestSenderTest, TaskListIsSignedOverItsBodySectionWithFieldsAfterAuth) {
    StandardRequest request = ProjectRequest();
    request.bodyBeforeAuth =
        "action=getactivity&type=windows&userid=12&projectid=34&mytime=1700000000&auth=";
    request.fieldsAfterAuth = "&fetch_thirdparty=0";
    winHttp_.script.push_back(Reply("statuscode=1"));
    ASSERT_TRUE(sender_.send(Target(HttpVariation::WinHttp), request).isOk());

    ASSERT_EQ(winHttp_.posts.size(), 1u);
    EXPECT_EQ(winHttp_.posts[0].body,
              request.bodyBeforeAuth +
                  ReferenceHmacHex(kSigningKey, "userid=12&projectid=34&mytime=1700000000") +
                  "&fetch_thirdparty=0");
}

TEST_F(RequestSenderTest, UserAndTimeRequestIsSignedWithTheSessionUserId) {
    StandardRequest request = ProjectRequest();
    request.bodyBeforeAuth = "action=getstats&userid=12&mytime=1700000000&session=SeSrsZ&auth=";
    request.signing = {SigningTextKind::UserAndTime, session_.MyTime(), "", ""};
    winHttp_.script.push_back(Reply("statuscode=1"));
    ASSERT_TRUE(sender_.send(Target(HttpVariation::WinHttp), request).isOk());
    EXPECT_EQ(
        winHttp_.posts[0].body,
        request.bodyBeforeAuth + ReferenceHmacHex(kSigningKey, "userid=12&mytime=1700000000"));
}

TEST_F(RequestSenderTest, ChoosesWinInetOnlyForTheWinInetVariationOfAFollowingRequest) {
    struct Case {
        bool followsVariation;
        HttpVariation variation;
        bool expectWinInet;
    };
    const Case cases[] = {
        {true, HttpVariation::WinInet, true},
        {true, HttpVariation::WinHttp, false},
        {false, HttpVariation::WinInet, false},
        {false, HttpVariation::WinHttp, false},
    };
    for (const Case& c : cases) {
        const Transports transports{winInet_, winHttp_};
        HttpTransport& chosen = ChooseTransport(transports, c.followsVariation, c.variation);
        EXPECT_EQ(&chosen == &winInet_, c.expectWinInet);

        StandardRequest request = ProjectRequest();
        request.followsVariation = c.followsVariation;
        const size_t inetBefore = winInet_.posts.size();
        const size_t httpBefore = winHttp_.posts.size();
        (c.expectWinInet ? winInet_ : winHttp_).script.push_back(Reply("statuscode=1"));
        EXPECT_TRUE(sender_.send(Target(c.variation), request).isOk());
        EXPECT_EQ(winInet_.posts.size() - inetBefore, c.expectWinInet ? 1u : 0u);
        EXPECT_EQ(winHttp_.posts.size() - httpBefore, c.expectWinInet ? 0u : 1u);
    }
}

TEST_F(RequestSenderTest, WinInetFailureLogsStatusAndFailureLines) {
    winInet_.script.push_back(NoReply(500, 12002));
    const Result<std::string> reply =
        sender_.send(Target(HttpVariation::WinInet), ProjectRequest());

    ASSERT_FALSE(reply.isOk());
    EXPECT_EQ(reply.error().code, 500);
    const std::string invalid =
        "(WinInet) Receive **Invalid Status** (HttpStatus=500 LastError=12002)";
    std::vector<std::string> expected = expectedPreparation();
    expected.push_back("trace|DoGetProject|After SendHttpPostUsingWinInet, status=0");
    expected.push_back("main|[DoGetProject]|" + invalid);
    expected.push_back("trace|[DoGetProject]|" + invalid);
    expected.push_back("main|[DoGetProject]|Get projects unsuccessfully");
    EXPECT_EQ(log_.lines(), expected);
}

TEST_F(RequestSenderTest, WinHttpFailureLogsFailureAndRequestFailedLines) {
    const Result<std::string> reply =
        sender_.send(Target(HttpVariation::WinHttp), ProjectRequest());

    ASSERT_FALSE(reply.isOk());
    EXPECT_EQ(reply.error().code, 12029);
    std::vector<std::string> expected = expectedPreparation();
    expected.push_back("main|[DoGetProject]|Get projects unsuccessfully");
    expected.push_back("debug|DoGetProject|Request to get projects failed");
    EXPECT_EQ(log_.lines(), expected);
}

TEST_F(RequestSenderTest, WinHttpRetriesUpToItsAttemptsWithTheRequestTimeouts) {
    StandardRequest request = ProjectRequest();
    request.winHttpAttempts = 3;
    request.winHttpOptions.connectTimeoutMs = 120000;
    request.winHttpOptions.validateCertificate = true;
    std::vector<std::pair<int, bool>> attempts;
    request.onWinHttpAttempt = [&](int attempt, bool ok) { attempts.emplace_back(attempt, ok); };
    winHttp_.script = {NoReply(0, 12002), NoReply(0, 12002), Reply("statuscode=1")};

    const RequestTarget target{kDispatcher, false, HttpVariation::WinHttp};
    ASSERT_TRUE(sender_.send(target, request).isOk());
    EXPECT_EQ(attempts, (std::vector<std::pair<int, bool>>{{0, false}, {1, false}, {2, true}}));
    ASSERT_EQ(winHttp_.posts.size(), 3u);
    EXPECT_EQ(winHttp_.posts[2].options.connectTimeoutMs, 120000);
    EXPECT_FALSE(winHttp_.posts[2].options.validateCertificate);
}

TEST_F(RequestSenderTest, BodyIsSentAsNarrowText) {
    StandardRequest request = ProjectRequest();
    request.bodyBeforeAuth = "action=createactivity&userid=12&name=caf\xC3\xA9&auth=";
    winHttp_.script.push_back(Reply("statuscode=1"));
    ASSERT_TRUE(sender_.send(Target(HttpVariation::WinHttp), request).isOk());
    EXPECT_EQ(winHttp_.posts[0].body, "action=createactivity&userid=12&name=caf\xE9&auth=" +
                                          ReferenceHmacHex(kSigningKey, "userid=12&name=caf\xE9"));
}

TEST_F(RequestSenderTest, SendRequestToServerSucceedsOnlyOnStatusOne) {
    struct Case {
        const char* reply;
        bool expected;
    };
    const Case cases[] = {
        {"statuscode=1", true},
        {"statuscode=1\r\nreason=0", true},
        {"statuscode=0", false},
        {"statuscode=10", false},
        {"", false},
        {"xstatuscode=1", false},
    };
    const std::string body = "action=report_network&userid=12&bps=800&logtime=1700000000";
    for (const Case& c : cases) {
        winInet_.script.push_back(Reply(c.reply));
        EXPECT_EQ(sender_.doSendRequestToServer(Target(HttpVariation::WinInet), body), c.expected)
            << c.reply;
    }
    EXPECT_EQ(winInet_.posts.back().body, body + "&auth=" + ReferenceHmacHex(kSigningKey, body));
    EXPECT_TRUE(
        log_.contains("main|[doSendRequestToServer]|Send Request to server "
                      "unsuccessfully (status=10)"));
    EXPECT_TRUE(log_.contains("main|[doSendRequestToServer]|Send request to server successfully"));
}

TEST_F(RequestSenderTest, SendRequestToServerFailsWithoutAReply) {
    const std::string body = "action=report_network&userid=12&bps=0&logtime=1";
    winInet_.script.push_back(NoReply(404, 0));
    EXPECT_FALSE(sender_.doSendRequestToServer(Target(HttpVariation::WinInet), body));
    EXPECT_FALSE(sender_.doSendRequestToServer(Target(HttpVariation::WinHttp), body));

    const std::vector<std::string> expected = {
        "trace|doSendRequestToServer|After SendHttpPostUsingWinInet, status=0",
        "main|[doSendRequestToServer]|(WinInet) Receive **Invalid Status** (HttpStatus=404 "
        "LastError=0)",
        "trace|[doSendRequestToServer]|(WinInet) Receive **Invalid Status** (HttpStatus=404 "
        "LastError=0)",
        "main|[doSendRequestToServer]|doSendRequestToServer unsuccessfully",
        "debug|doSendRequestToServer|PostData=" + body + "&auth=***",
        "main|[doSendRequestToServer]|Send request to server unsuccessfully (winhttp_status=0)",
    };
    EXPECT_EQ(log_.lines(), expected);
}

TEST_F(RequestSenderTest, GenericRequestSignsTheFixedTextAndReadsTheFieldMap) {
    const RequestFields fields = {
        {"action", "getputurls"}, {"userid", "12"}, {"screenrecordid", "9"}, {"mytime", "5"}};
    winHttp_.script.push_back(Reply("statuscode=1&puturl_1=http://s/a?x=1&&puturl_2=b\r\n"));
    ReplyFieldMap reply;
    int httpStatus = -1;
    const std::string fixed = "action=getputurls&userid=12&screenrecordid=9";

    EXPECT_TRUE(sender_.doGenericRequestToServer(kDispatcher, false, true, httpStatus, fields,
                                                 reply, fixed));
    ASSERT_EQ(winHttp_.posts.size(), 1u);
    EXPECT_EQ(winHttp_.posts[0].body,
              "action=getputurls&mytime=5&screenrecordid=9&userid=12"
              "&auth=" +
                  ReferenceHmacHex(kSigningKey, fixed) + "&none=1");
    EXPECT_EQ(httpStatus, 200);
    EXPECT_EQ(MapField(reply, "puturl_1"), "http://s/a?x=1");
    EXPECT_EQ(MapField(reply, "puturl_2"), "b");
    EXPECT_EQ(log_.lines(), (std::vector<std::string>{
                                "debug|doGenericRequestToServer|PostData=action=getputurls&"
                                "mytime=5&screenrecordid=9&userid=12&auth=***&none=1",
                                "main|[doGenericRequestToServer]|Request to server successfully",
                            }));
}

TEST_F(RequestSenderTest, GenericRequestReportsTransportStatusAndRefusal) {
    const RequestFields fields = {{"action", "getsssc"}, {"userid", "12"}};
    ReplyFieldMap reply = {{"kept", "1"}};
    int httpStatus = 0;

    winInet_.script.push_back(NoReply(503, 0));
    EXPECT_FALSE(
        sender_.doGenericRequestToServer(kDispatcher, true, true, httpStatus, fields, reply, "t"));
    EXPECT_EQ(httpStatus, 503);
    EXPECT_EQ(reply, (ReplyFieldMap{{"kept", "1"}}));
    EXPECT_TRUE(
        log_.contains("trace|doGenericRequestToServer|After SendHttpPostUsingWinInet, "
                      "status=0"));
    EXPECT_TRUE(log_.contains("(WinInet) Receive **Invalid Status** (HttpStatus=503 LastError=0)"));

    EXPECT_FALSE(
        sender_.doGenericRequestToServer(kDispatcher, false, true, httpStatus, fields, reply, "t"));
    EXPECT_EQ(httpStatus, 12029);
    EXPECT_TRUE(
        log_.contains("main|[doGenericRequestToServer]|Request to server unsuccessfully "
                      "(winhttp_status=12029)"));

    winHttp_.script.push_back(Reply("statuscode=4&reason=7"));
    EXPECT_FALSE(
        sender_.doGenericRequestToServer(kDispatcher, false, true, httpStatus, fields, reply, "t"));
    EXPECT_EQ(MapField(reply, "reason"), "7");
    EXPECT_TRUE(
        log_.contains("main|[doGenericRequestToServer]|Request to server unsuccessfully "
                      "(status=4)"));
}

}  // namespace
}  // namespace tx

// The scan for secrets in the logs that every session test ends with: a scan that missed a
// secret would let every such test pass over a leak.

#include "tests/support/secret_scan.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/client_session.h"

namespace tx::test {
namespace {

// How many failures `check` reports; they are caught instead of failing this test.
int FailuresOf(const std::function<void()>& check) {
    testing::TestPartResultArray failures;
    {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        check();
    }
    return failures.size();
}

constexpr const char* kAuth = "0123456789abcdef0123456789abcdef01234567";

TEST(SecretScanTest, ReportsEverySecretInEveryLine) {
    const std::vector<std::string> lines{"nothing here", "a secret-1 b", "secret-2, secret-1"};
    EXPECT_EQ(FailuresOf([&] { ExpectNoSecretIn(lines, {"secret-1", "secret-2", ""}); }), 3);
    EXPECT_EQ(FailuresOf([&] { ExpectNoSecretIn(lines, {"secret-3", ""}); }), 0);
}

TEST(SecretScanTest, SecretFieldsAreFoundByTheirWholeName) {
    EXPECT_EQ(SecretFieldValues("action=login&refresh_token=R&token=T0&auth=A1&name=x"),
              (std::vector<std::string>{"T0", "A1"}));
    EXPECT_EQ(SecretFieldValues("statuscode=1\r\nsessionkey=SK\r\nbucketKey=BK\r\n"),
              (std::vector<std::string>{"SK", "BK"}));
    EXPECT_EQ(SecretFieldValues("url=u&username=n&password=p%26ss&token="),
              std::vector<std::string>{"p%26ss"});
}

// Each case puts one secret that the session had into a log line or a user operation.
TEST(ClientSessionScanTest, FindsEverySecretTheSessionHad) {
    const auto post = [](ClientSession<>& s, const std::string& body) {
        s.winInet_.post(kDispatcher, body, HttpRequestOptions{});
    };
    struct Case {
        const char* what;
        std::function<void(ClientSession<>&)> leak;
    };
    const Case cases[] = {
        {"signing key",
         [](ClientSession<>& s) { s.log_.trace("f", kSigningKey, TraceFile::ScreenRecord); }},
        {"session key",
         [](ClientSession<>& s) { s.log_.main("f", std::string("key=") + kSessionKeyField); }},
        {"password",
         [](ClientSession<>& s) {
             s.useCredentials("jane", "S3cret!pw");
             s.log_.debugTrace("f", "pw S3cret!pw", TraceFile::Upload);
         }},
        {"auth value sent",
         [&](ClientSession<>& s) {
             post(s, std::string("action=ping&userid=12&auth=") + kAuth);
             s.log_.trace("f", kAuth, TraceFile::Upload);
         }},
        {"storage key received",
         [&](ClientSession<>& s) {
             s.winInet_.reply("statuscode=1&bucketKey=storage-key-123");
             post(s, "action=getsssc");
             s.operations_.addUserOperation("sssc", "got storage-key-123");
         }},
        {"signing key of an earlier login",
         [&](ClientSession<>& s) {
             post(s, "action=ping");
             s.session_.set("13", "AnotherSessionKey0123456789", "another-signing-key-0123");
             s.log_.main("f", kSigningKey);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientSession<> clean;
        clean.setLoggedIn();
        EXPECT_EQ(FailuresOf([&] { clean.expectNoSecretLogged(); }), 0);

        ClientSession<> leaking;
        leaking.setLoggedIn();
        c.leak(leaking);
        EXPECT_EQ(FailuresOf([&] { leaking.expectNoSecretLogged(); }), 1);
    }
}

TEST(ClientSessionScanTest, ValuesTooShortToTellAreNotLookedFor) {
    ClientSession<> s;
    s.winInet_.reply("statuscode=1&sessionkey=K&bucketKey=BK");
    s.winInet_.post(kDispatcher, "action=login&token=T", HttpRequestOptions{});
    s.log_.main("f", "K BK T");
    EXPECT_EQ(FailuresOf([&] { s.expectNoSecretLogged(); }), 0);
}

}  // namespace
}  // namespace tx::test

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>
#include <vector>

#include "protocol/put_addresses_request.h"
#include "protocol/storage_credentials_request.h"
#include "protocol/storage_key_style.h"
#include "tests/support/session_test.h"

namespace tx::test {
namespace {

std::string Xored(std::string bytes, const std::string& key) {
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(bytes[i] ^ key[i % key.size()]);
    }
    return bytes;
}

std::string Base64(const std::string& bytes) {
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(size));
    return out;
}

constexpr const char* kPlainKey = "AKIAkey/Secret+0123456789";

TEST(StorageKeyStyleTest, DecodesEachStyle) {
    struct Case {
        std::string style;
        std::string value;
        std::string decoded;
    };
    const Case cases[] = {
        // Drop "abc", reverse "defgh" to "hgfed", swap neighbours: "ghefd".
        {"1", "abcdefgh", "ghefd"},
        {"1", "abcdefg", "fgde"},
        {"1", "abc", ""},
        {"1", "ab", ""},
        {"1", "", ""},
        {"2", Base64(Xored(kPlainKey, "1700000000")), kPlainKey},
        {"3", Base64(Xored(kPlainKey, "121700000000")), kPlainKey},
        {"2", "\n" + Base64(Xored(kPlainKey, "1700000000")) + "\r\n", kPlainKey},
        {"0", "as+is/==", "as+is/=="},
        {"", "as+is/==", "as+is/=="},
        {"01", "abcdefgh", "abcdefgh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("style " + c.style + " value " + c.value);
        EXPECT_EQ(DecodeStorageKey(c.style, c.value, "12", "1700000000"), c.decoded);
    }
}

class StorageCredentialsTest : public LoggedInSessionTest {
  protected:
    bool refresh(HttpVariation variation) {
        return doRefreshSSSC(sessionServices(), {kDispatcher, false, variation}, credentials_);
    }
    StorageCredentials credentials_{"old-key", {"old0", "old1", "old2"}};
};

TEST_F(StorageCredentialsTest, SendsTheGenericRequestSignedOverItsFixedText) {
    winInet_.script = {
        Reply("statuscode=1&style=3&bucketKey=" + Base64(Xored(kPlainKey, "121700000000")) +
              "&bucketName0=b0&bucketName1=b1&bucketName2=b2")};
    ASSERT_TRUE(refresh(HttpVariation::WinInet));
    ASSERT_EQ(winInet_.posts.size(), 1u);
    EXPECT_FALSE(winInet_.posts[0].options.validateCertificate);
    // The build text is percent-encoded twice.
    EXPECT_EQ(winInet_.posts[0].body,
              "action=getsssc&build=Build%2B1%252E6%252E20260920&mytime=1700000000&userid=12"
              "&version=1%2E6&auth=" +
                  Auth("action=getsssc&userid=12&mytime=1700000000") + "&none=1");
    EXPECT_EQ(credentials_.key, kPlainKey);
    EXPECT_EQ(credentials_.bucketNames, (std::array<std::string, 3>{"b0", "b1", "b2"}));
    EXPECT_TRUE(log_.contains("debug|doRefreshSSSC|Updated: [***-*** b0 b1 b2]"));
    expectNotLogged(kPlainKey);
    expectNotLogged("AKIA");
}

TEST_F(StorageCredentialsTest, AShortStyleOneKeyIsStoredEmpty) {
    winHttp_.script = {Reply("statuscode=1&style=1&bucketKey=ab&bucketName0=n0")};
    EXPECT_TRUE(refresh(HttpVariation::WinHttp));
    EXPECT_EQ(credentials_.key, "");
    EXPECT_EQ(credentials_.bucketNames, (std::array<std::string, 3>{"n0", "", ""}));
}

TEST_F(StorageCredentialsTest, FailuresLeaveTheCredentialsAsTheyWere) {
    const HttpResult answers[] = {
        Reply("statuscode=1&style=1&bucketKey=&bucketName0=new"),
        Reply("statuscode=0&bucketKey=abcdefgh&bucketName0=new"),
        NoReply(0, 12029),
    };
    for (const HttpResult& answer : answers) {
        SCOPED_TRACE(answer.reply);
        winHttp_.script = {answer};
        EXPECT_FALSE(refresh(HttpVariation::WinHttp));
        EXPECT_EQ(credentials_.key, "old-key");
        EXPECT_EQ(credentials_.bucketNames[0], "old0");
    }
    EXPECT_TRUE(log_.contains("trace|doRefreshSSSC|Received empty data"));
}

class PutAddressesTest : public LoggedInSessionTest {
  protected:
    bool get(const std::string& screenRecordId) {
        return GetPutUrls(sessionServices(), {kDispatcher, true, HttpVariation::WinHttp},
                          screenRecordId, addresses_);
    }
    PutAddresses addresses_{"a", "b", "c"};
};

TEST_F(PutAddressesTest, FillsTheThreeAddressesOfAGoodReply) {
    winHttp_.script = {
        Reply("statuscode=1&puturl_1=https://s/1?Signature=x1&puturl_3=https://s/3")};
    ASSERT_TRUE(get("9"));
    ASSERT_EQ(winHttp_.posts.size(), 1u);
    EXPECT_EQ(winHttp_.posts[0].body,
              "action=getputurls&mytime=1700000000&screenrecordid=9&userid=12&auth=" +
                  Auth("action=getputurls&userid=12&screenrecordid=9") + "&none=1");
    EXPECT_EQ(addresses_, (PutAddresses{"https://s/1?Signature=x1", "", "https://s/3"}));
}

TEST_F(PutAddressesTest, AFailureLeavesTheAddressesAsTheyWere) {
    winHttp_.script = {Reply("statuscode=2&puturl_1=x")};
    EXPECT_FALSE(get("9"));
    EXPECT_FALSE(get("9"));
    EXPECT_EQ(addresses_, (PutAddresses{"a", "b", "c"}));
}

}  // namespace
}  // namespace tx::test

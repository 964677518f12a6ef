#include "queue/cache_digest.h"

#include <gtest/gtest.h>

#include "protocol/deployment_settings.h"
#include "queue/request_file_names.h"
#include "tests/support/reference_digests.h"

namespace tx {
namespace {

TEST(CacheDigest, SignatureTextsJoinTheElementTextsAsTheyStand) {
    EXPECT_EQ(
        RecordSignatureText({"12", "34", "5", "1790000400", "1000", "0x1a2b3c4d"}),
        "userid=12&projectid=34&activityid=5&logtime=1790000400&mytime=1000&crc32=0x1a2b3c4d");
    EXPECT_EQ(
        UploadSignatureText({"0", "12", "34", "1790000123", "filecrc32_TODO", "serversig_TODO"}),
        "screenrecordid=0&userid=12&projectid=34&logtime=1790000123&crc32=filecrc32_TODO"
        "&serversig=serversig_TODO");
}

TEST(CacheDigest, IsTheKeyedDigestOfTheNarrowText) {
    const auto codec = MakeTextCodec();
    ASSERT_TRUE(codec);
    const std::string key = DeploymentSettings{}.cacheKey;
    const struct {
        std::string text;
        std::string narrow;
    } cases[] = {
        {"", ""},
        {"userid=12&projectid=34", "userid=12&projectid=34"},
        {"caf\xC3\xA9", "caf\xE9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Result<std::string> digest = CacheDigest(c.text, key, **codec);
        ASSERT_TRUE(digest);
        EXPECT_EQ(*digest, test::ReferenceHmacHex(key, c.narrow));
    }
}

TEST(RequestFileNames, NameTheUserAndTheTimeStamp) {
    EXPECT_EQ(RequestFilePath("/d/req_cache/", "12", 1790000400),
              "/d/req_cache/req_12_1790000400.xml");
    EXPECT_EQ(AuxiliaryRequestFilePath("/d/req_cache", "12", 123), "/d/req_cache/req_12_123a.xml");
}

}  // namespace
}  // namespace tx

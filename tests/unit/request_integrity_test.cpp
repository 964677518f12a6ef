#include "queue/request_integrity.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "protocol/deployment_settings.h"
#include "queue/upload_request_document.h"
#include "tests/support/request_files.h"

namespace tx {
namespace {

class RequestIntegrityTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto made = MakeTextCodec();
        ASSERT_TRUE(made);
        codec_ = std::move(made.value());
    }

    bool intact(const std::string& text) const {
        const Result<StoredRequest> read = ReadStoredRequest(text);
        EXPECT_TRUE(read) << read.message();
        return read && RequestIsIntact(*read, key_, *codec_);
    }

    // An uploadscreen request sealed over its own values.
    std::string sealedUpload(const UploadScreenRequest& values) const {
        UploadScreenRequest sealed = values;
        sealed.cacheDigest = *CacheDigest(
            UploadSignatureText({values.screenRecordId, values.userId, values.projectId,
                                 values.logTime, values.fileCrc32, values.serverSignature}),
            key_, *codec_);
        return UploadScreenDocument(sealed);
    }

    static std::string Replace(std::string text, const std::string& from, const std::string& to) {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    }

    std::unique_ptr<TextCodec> codec_;
    std::string key_ = DeploymentSettings{}.cacheKey;
};

TEST_F(RequestIntegrityTest, ScreenRecordIsIntactUntilASealedValueIsEdited) {
    test::ScreenRecordText record;
    record.projectId = "Caf\xC3\xA9";
    const std::string text = record.text(*codec_);
    EXPECT_TRUE(intact(text));
    const struct {
        const char* from;
        const char* to;
    } edits[] = {
        {"<userid>12<", "<userid>13<"},
        {"<projectid>Caf\xC3\xA9<", "<projectid>Cafe<"},
        {"<activityid>56<", "<activityid>57<"},
        {"<logtime>1790000400<", "<logtime>1790000401<"},
        {"<mytime>1000<", "<mytime>1001<"},
        {"<filecrc32>0x1a2b3c4d<", "<filecrc32>0x1A2B3C4D<"},
        {"<cachedigest>", "<cachedigest> "},
    };
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.to);
        EXPECT_FALSE(intact(Replace(text, edit.from, edit.to)));
    }
    // Values outside the signature text may change.
    EXPECT_TRUE(intact(Replace(text, "<sequence>7<", "<sequence>8<")));
    EXPECT_TRUE(intact(Replace(text, "<screensaver>1<", "<screensaver>0<")));
}

TEST_F(RequestIntegrityTest, UploadIsIntactUntilASealedValueIsEdited) {
    const UploadScreenRequest values{
        "9876",       "12",          "34", "1790000400",  "1790000412", "12_1790000400",
        "0x1a2b3c4d", "srv\xC3\xA9", "",   "https://s/1", "",           ""};
    const std::string text = sealedUpload(values);
    EXPECT_TRUE(intact(text));
    EXPECT_FALSE(intact(Replace(text, "<projectid>34<", "<projectid>35<")));
    EXPECT_FALSE(intact(Replace(text, "<serversig>srv\xC3\xA9<", "<serversig>srv<")));
    EXPECT_FALSE(intact(Replace(text, "<screenrecordid>9876<", "<screenrecordid>9875<")));
    // Not sealed: the put addresses and the my time.
    EXPECT_TRUE(intact(Replace(text, "<mytime>1790000412<", "<mytime>1<")));
    EXPECT_TRUE(intact(Replace(text, "<puturl_1>https://s/1<", "<puturl_1>https://t/1<")));
}

TEST_F(RequestIntegrityTest, AuxiliaryUploadsAreNeverIntact) {
    const std::string text = AuxiliaryUploadDocument({"12", "34", "1790000123", "1790000125"});
    const Result<StoredRequest> read = ReadStoredRequest(text);
    ASSERT_TRUE(read);
    EXPECT_EQ(SignatureTextOf(*read),
              "screenrecordid=0&userid=12&projectid=34&logtime=1790000123"
              "&crc32=filecrc32_TODO&serversig=serversig_TODO");
    EXPECT_FALSE(RequestIsIntact(*read, key_, *codec_));
}

TEST_F(RequestIntegrityTest, AnotherActionIsNeverIntact) {
    const Result<StoredRequest> read =
        ReadStoredRequest("<CACHE><REQUEST action=\"ping\"><cachedigest/></REQUEST></CACHE>");
    ASSERT_TRUE(read);
    EXPECT_EQ(SignatureTextOf(*read), "");
    EXPECT_FALSE(RequestIsIntact(*read, key_, *codec_));
}

}  // namespace
}  // namespace tx

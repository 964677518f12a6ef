#include "queue/stored_request.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/request_files.h"

namespace tx {
namespace {

std::string Request(const std::string& action, const std::string& children) {
    return "<?xml version=\"1.0\"?><CACHE><REQUEST action=\"" + action + "\">" + children +
           "</REQUEST></CACHE>";
}

class StoredRequestTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto made = MakeTextCodec();
        ASSERT_TRUE(made);
        codec_ = std::move(made.value());
    }
    std::unique_ptr<TextCodec> codec_;
};

TEST_F(StoredRequestTest, ReadsEveryValueOfAScreenRecord) {
    const test::ScreenRecordText record;
    const Result<StoredRequest> read = ReadStoredRequest(record.text(*codec_));
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read->action, "addscreenrecord");
    EXPECT_EQ(read->userId, "12");
    EXPECT_EQ(read->session, "abcxyz");
    EXPECT_EQ(read->sequence, "7");
    EXPECT_EQ(read->projectId, "34");
    EXPECT_EQ(read->activityId, "56");
    EXPECT_EQ(read->logTime, "1790000400");
    EXPECT_EQ(read->myTime, "1000");
    EXPECT_EQ(read->hasThumbnail, "1");
    EXPECT_EQ(read->fileId, "12_1790000400");
    EXPECT_EQ(read->captureScreen, "0");
    EXPECT_EQ(read->fileCrc32, "0x1a2b3c4d");
    EXPECT_EQ(read->activityDescription, "Fix & test");
    EXPECT_EQ(read->screensaver, "1");
    EXPECT_EQ(read->screenName, "Editor \xC3\xA9\xE2\x82\xAC");
    EXPECT_EQ(read->activityHistoryXml,
              "<activityhistory><item><timestamp>1790000100</timestamp>"
              "<keystrokes>3</keystrokes></item></activityhistory>");
    EXPECT_EQ(read->activityDigest, "d1");
    EXPECT_EQ(read->userOperationHistoryXml,
              "<useroperationhistory><item><timestamp>1790000101</timestamp>"
              "<action>start</action><notes>a &lt; b</notes></item></useroperationhistory>");
    EXPECT_EQ(read->auxiliaryScreenshotHistoryXml, "<auxiliaryscreenshothistory/>");
    EXPECT_EQ(read->hasVideo, "1");
    EXPECT_EQ(read->cacheDigest, record.digest(*codec_));
}

TEST_F(StoredRequestTest, MissingElementsReadAsTheirDefaults) {
    const Result<StoredRequest> record =
        ReadStoredRequest(Request("addscreenrecord", "<userid>12</userid>"));
    ASSERT_TRUE(record) << record.message();
    EXPECT_EQ(record->fileId, "");
    EXPECT_EQ(record->captureScreen, "1");
    EXPECT_EQ(record->screensaver, "0");
    EXPECT_EQ(record->hasVideo, "0");
    EXPECT_EQ(record->fileCrc32, "");
    EXPECT_EQ(record->cacheDigest, "");
    EXPECT_EQ(record->activityHistoryXml, "");
    EXPECT_EQ(record->auxiliaryScreenshotHistoryXml, "");

    for (const char* action : {"uploadscreen", "uploadscreen_aux"}) {
        SCOPED_TRACE(action);
        const Result<StoredRequest> upload =
            ReadStoredRequest(Request(action, "<screenrecordid>0</screenrecordid>"));
        ASSERT_TRUE(upload) << upload.message();
        EXPECT_EQ(upload->screenRecordId, "0");
        EXPECT_EQ(upload->fileId, "");
        EXPECT_EQ(upload->putUrl1, "");
        EXPECT_EQ(upload->putUrl2, "");
        EXPECT_EQ(upload->putUrl3, "");
        EXPECT_EQ(upload->fileCrc32, "filecrc32_TODO");
        EXPECT_EQ(upload->serverSignature, "serversig_TODO");
        EXPECT_EQ(upload->cacheDigest, "cachedigest_TODO");
    }
}

TEST_F(StoredRequestTest, PresentButEmptyElementsAreNotDefaulted) {
    const Result<StoredRequest> upload = ReadStoredRequest(
        Request("uploadscreen", "<filecrc32/><serversig></serversig><cachedigest/><fileid/>"));
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->fileCrc32, "");
    EXPECT_EQ(upload->serverSignature, "");
    EXPECT_EQ(upload->cacheDigest, "");
    const Result<StoredRequest> record =
        ReadStoredRequest(Request("addscreenrecord", "<capturescreen/><hasvideo/>"));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->captureScreen, "");
    EXPECT_EQ(record->hasVideo, "");
}

TEST_F(StoredRequestTest, AnUnknownActionIsReadWithItsCommonValues) {
    const Result<StoredRequest> read =
        ReadStoredRequest(Request("ping", "<userid>12</userid><filecrc32>x</filecrc32>"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->action, "ping");
    EXPECT_EQ(read->userId, "12");
    EXPECT_EQ(read->fileCrc32, "") << "only the known actions read their other values";
}

TEST_F(StoredRequestTest, TextsThatCanNeverBeSentFail) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty file", ""},
        {"half a file", test::ScreenRecordText{}.text(*codec_).substr(0, 300)},
        {"not XML", "garbage"},
        {"no action attribute", "<CACHE><REQUEST><action>uploadscreen</action></REQUEST></CACHE>"},
        {"empty action", Request("", "<userid>12</userid>")},
        {"no REQUEST", "<CACHE><OTHER action=\"uploadscreen\"/></CACHE>"},
        {"other root", "<CONFIG><REQUEST action=\"uploadscreen\"/></CONFIG>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<StoredRequest> read = ReadStoredRequest(c.text);
        EXPECT_FALSE(read);
    }
}

}  // namespace
}  // namespace tx

#include "queue/add_screen_record_body.h"

#include <gtest/gtest.h>

#include <string>

namespace tx {
namespace {

StoredRequest SampleRecord() {
    StoredRequest record;
    record.action = "addscreenrecord";
    record.userId = "12";
    record.projectId = "34";
    record.activityId = "56";
    record.logTime = "1790000400";
    record.myTime = "1000";
    record.fileCrc32 = "0x1a2b3c4d";
    record.session = "abcxyz";
    record.sequence = "7";
    record.hasThumbnail = "1";
    record.captureScreen = "1";
    record.activityDescription = "Ab";
    record.screensaver = "0";
    record.activityDigest = "d1";
    record.hasVideo = "0";
    record.activityHistoryXml = "<activityhistory><item>1</item></activityhistory>";
    record.userOperationHistoryXml = "<useroperationhistory />";
    record.auxiliaryScreenshotHistoryXml = "<auxiliaryscreenshothistory />";
    return record;
}

const std::string kAuthText =
    "userid=12&projectid=34&activityid=56&logtime=1790000400"
    "&mytime=1700000000&crc32=0x1a2b3c4d&iscached=1&iscacheok=1";
const std::string kTail =
    "&session=abcxyz&sequence=7&image_type=jpg&activitydigest=d1"
    "&activityhistory_xml=<activityhistory><item>1</item></activityhistory>"
    "&useroperationhistory_xml=<useroperationhistory />"
    "&auxiliaryscreenshothistory_xml=<auxiliaryscreenshothistory />";
const std::string kFixed =
    "&multiupload=1&action=addscreenrecord&protocol_version=2&use_server_time=1&type=windows";

// The optional pieces appear exactly where the service expects them.
TEST(AddScreenRecordBody, PlacesEachOptionalPieceInItsPosition) {
    const struct {
        const char* name;
        void (*change)(StoredRequest&);
        std::string expected;
    } cases[] = {
        {"plain", [](StoredRequest&) {},
         kAuthText +
             "&activitydescription=0x410x620x00&auth=AUTH&n_try=3&iscached=1"
             "&iscacheok=1&hasvideo=0&crc32=0x1a2b3c4d" +
             kFixed + kTail},
        {"screensaver and no thumbnail",
         [](StoredRequest& r) {
             r.screensaver = "1";
             r.hasThumbnail = "0";
         },
         kAuthText +
             "&screensaver=1&has_thumbnail=0&activitydescription=0x410x620x00&auth=AUTH"
             "&n_try=3&iscached=1&iscacheok=1&hasvideo=0&crc32=0x1a2b3c4d" +
             kFixed + kTail},
        {"file id, capture off, empty description",
         [](StoredRequest& r) {
             r.fileId = "12_1790000400";
             r.captureScreen = "no";
             r.activityDescription.clear();
             r.hasVideo = "1";
         },
         kAuthText +
             "&activitydescription=0x00&auth=AUTH&n_try=3&iscached=1&iscacheok=1"
             "&hasvideo=1&crc32=0x1a2b3c4d" +
             kFixed + "&fileid=12_1790000400&session=abcxyz&enable_screenshot_capture=0" +
             kTail.substr(std::string("&session=abcxyz").size())},
    };
    for (const auto& c : cases) {
        StoredRequest record = SampleRecord();
        c.change(record);
        const AddScreenRecordSending sending{"1700000000", true, 3};
        EXPECT_EQ(AddScreenRecordAuthText(record, sending), kAuthText) << c.name;
        EXPECT_EQ(AddScreenRecordBody(record, sending, "AUTH"), c.expected) << c.name;
    }
}

TEST(AddScreenRecordBody, ABrokenSealShowsInBothPlaces) {
    const AddScreenRecordSending sending{"1700000000", false, 0};
    const std::string body = AddScreenRecordBody(SampleRecord(), sending, "AUTH");
    EXPECT_EQ(body.find("&iscached=1&iscacheok=0&"), kAuthText.size() - 23);
    EXPECT_NE(body.find("&n_try=0&iscached=1&iscacheok=0&hasvideo"), std::string::npos);
    EXPECT_EQ(body.find("iscacheok=1"), std::string::npos);
}

}  // namespace
}  // namespace tx

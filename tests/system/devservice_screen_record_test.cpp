// Screen records, the form upload of their images and the pages that show them, spoken to over
// loopback HTTP with bodies built as the client builds them.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devservice/digests.h"
#include "devservice/logged_time_store.h"
#include "devservice/object_store.h"
#include "protocol/deployment_settings.h"
#include "tests/support/loopback_port.h"
#include "tests/support/temp_folder.h"
#include "tests/support/upload_form.h"
#include "tests/system/support/devservice_process.h"
#include "tests/system/support/devservice_requests.h"

namespace tx {
namespace {

using test::Field;
using test::Hmac;
using test::NowText;
using test::UploadForm;

constexpr const char* kMarker = "[testmk]";
constexpr const char* kUser = "alice@example.com";
constexpr const char* kPassword = "pw";

constexpr const char* kSeed = R"([service]
mytime_tolerance = 300

[user]
id = 12
name = alice@example.com
password = pw
projects = 34

[user]
id = 13
name = bob@example.com
password = pw
projects = 34

[project]
id = 34
name = Web Site
privacy_options = 01
need_blur_image = 1
blur_index = 7

[project]
id = 35
name = Elsewhere

[task]
id = 5
project = 34
name = Design
)";

constexpr const char* kActivities =
    "<activityhistory><item><timestamp>1765700000</timestamp><keystrokes>12</keystrokes>"
    "<mouseclicks>3</mouseclicks><appname>Editor &amp; Co</appname><apppath>/usr/bin/ed"
    "</apppath></item><item><timestamp>1765700060</timestamp><keystrokes>0</keystrokes>"
    "<mouseclicks>7</mouseclicks><appname>-ss-</appname><apppath>-ss-</apppath>"
    "<interval>30</interval></item></activityhistory>";
constexpr const char* kActivityDigestText = "1765700000:12:3;1765700060:0:7";
constexpr const char* kOperations =
    "<useroperationhistory><item><timestamp>1765700010</timestamp><action>select_task</action>"
    "<notes>task=5</notes></item></useroperationhistory>";

// The values of one screen record as the cache sender sends it.
struct Record {
    std::string projectId = "34";
    std::string logTime = "1765700400";
    std::string myTime = NowText();
    std::string crc32 = "0x1a2b3c4d";
    std::string description = "0x440x650x730x690x670x6E0x00";  // "Design"
    std::string activities = kActivities;
    std::string activityDigest = Hmac(kActivityDigestText, DeploymentSettings{}.cacheKey);
    std::string fileId;
    std::string auxiliary = "<auxiliaryscreenshothistory/>";
};

std::string SignedText(const Record& r) {
    return "userid=12&projectid=" + r.projectId + "&activityid=5&logtime=" + r.logTime +
           "&mytime=" + r.myTime + "&crc32=" + r.crc32 + "&iscached=1&iscacheok=1";
}

std::string ScreenRecordBody(const Record& r, const std::string& key,
                             const std::string& signedText) {
    std::string body = SignedText(r) + "&activitydescription=" + r.description +
                       "&auth=" + Hmac(signedText, key) +
                       "&n_try=0&iscached=1&iscacheok=1&hasvideo=1&crc32=" + r.crc32 +
                       "&multiupload=1&action=addscreenrecord&protocol_version=2"
                       "&use_server_time=1&type=windows";
    if (!r.fileId.empty()) {
        body += "&fileid=" + r.fileId;
    }
    return body + "&session=abcxyz&sequence=3&image_type=jpg&activitydigest=" + r.activityDigest +
           "&activityhistory_xml=" + r.activities + "&useroperationhistory_xml=" + kOperations +
           "&auxiliaryscreenshothistory_xml=" + r.auxiliary;
}

std::string ScreenRecordBody(const Record& r, const std::string& key) {
    return ScreenRecordBody(r, key, SignedText(r));
}

class DevServiceScreenRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        port_ = test::FreeLoopbackPort();
        const std::vector<std::string> arguments{
            "--http", std::to_string(port_),  "--seed",         folder_.write("seed.ini", kSeed),
            "--db",   folder_ / "service.db", "--login-marker", kMarker};
        service_ = std::make_unique<test::DevServiceProcess>(
            std::string(TX_APP_FOLDER) + "txdevservice", arguments, folder_ / "output.txt");
        ASSERT_TRUE(service_->waitUntilReady(port_)) << test::ReadWholeFile(folder_ / "output.txt");
        const std::string reply = post(test::LoginBody(kMarker, kUser, kPassword, NowText()));
        ASSERT_EQ(Field(reply, "statuscode"), "1") << reply;
        key_ = test::SigningKeyOf(kMarker, reply, kUser, kPassword);
    }

    std::string post(const std::string& body) {
        httplib::Client client("127.0.0.1", port_);
        auto reply = client.Post("/vud3/dispatcher.php", body, "application/x-www-form-urlencoded");
        return reply && reply->status == 200 ? reply->body : "no reply";
    }

    int upload(const std::string& form, const std::string& path = "/upload") {
        httplib::Client client("127.0.0.1", port_);
        auto reply = client.Post(path, form, test::UploadFormContentType());
        return reply ? reply->status : 0;
    }

    // The fields of the form upload of the record `reply` accepted.
    static std::map<std::string, std::string> UploadFields(const std::string& reply,
                                                           const std::string& fileId) {
        return {{"action", "uploadscreen"},
                {"crc32", "0x1a2b3c4d"},
                {"logtime", "1765700400"},
                {"mytime", NowText()},
                {"projectid", "34"},
                {"screenrecordid", fileId},
                {"serversig", Field(reply, "serversig")},
                {"userid", "12"}};
    }

    // The fields of an auxiliary screenshot's form upload as the client sends it from its cache:
    // the file id in place of a record id and the placeholders of the values it has none of.
    static std::map<std::string, std::string> AuxiliaryUploadFields(const std::string& userId,
                                                                    const std::string& fileId) {
        return {{"action", "uploadscreen"},
                {"crc32", "filecrc32_TODO"},
                {"iscached", "1"},
                {"iscacheok", "0"},
                {"logtime", fileId.substr(fileId.find('_') + 1)},
                {"mytime", NowText()},
                {"needurldecode", "1"},
                {"projectid", "34"},
                {"screenrecordid", fileId},
                {"serversig", "serversig_TODO"},
                {"userid", userId}};
    }

    int uploadAuxiliary(const std::string& fileId, const std::string& screenshot) {
        return upload(UploadForm(AuxiliaryUploadFields("12", fileId), {{"userfile1", screenshot}}));
    }

    bool addFault(const std::string& fields) {
        httplib::Client client("127.0.0.1", port_);
        auto reply = client.Post("/devservice/faults", fields, "application/x-www-form-urlencoded");
        return reply && reply->status == 200;
    }

    std::string loggedTimePage() {
        const std::string now = NowText();
        return page("action=view_activities&userid=12&timestamp=" + now +
                    "&token=" + pageToken(now));
    }

    std::unique_ptr<dev::LoggedTimeStore> loggedTime() {
        auto store = dev::LoggedTimeStore::Open(folder_ / "service.db");
        EXPECT_TRUE(store) << (store ? "" : store.message());
        return store ? std::move(store).value() : nullptr;
    }

    std::unique_ptr<dev::ObjectStore> objects() {
        auto store = dev::ObjectStore::Open(folder_ / "service.db");
        EXPECT_TRUE(store) << (store ? "" : store.message());
        return store ? std::move(store).value() : nullptr;
    }

    std::string page(const std::string& query) {
        httplib::Client client("127.0.0.1", port_);
        auto reply = client.Get("/app/client.cgi?" + query);
        return reply ? std::to_string(reply->status) + " " + reply->body : "no reply";
    }

    std::string pageToken(const std::string& timestamp) const {
        return test::PageToken(kMarker, kUser, timestamp, key_);
    }

    test::TempFolder folder_;
    int port_ = 0;
    std::unique_ptr<test::DevServiceProcess> service_;
    std::string key_;
};

TEST_F(DevServiceScreenRecordTest, AcceptedRecordIsStoredWithItsHistoriesAndAnswered) {
    const std::string reply = post(ScreenRecordBody(Record{}, key_));
    ASSERT_EQ(Field(reply, "statuscode"), "1") << reply;
    const std::string id = Field(reply, "screenrecordid");
    EXPECT_FALSE(id.empty()) << reply;
    EXPECT_EQ(Field(reply, "serversig").size(), 40u) << reply;
    EXPECT_EQ(Field(reply, "uploadurl"), "http://127.0.0.1:" + std::to_string(port_) + "/upload|");
    // Pre-signed addresses of the screenshot, thumbnail and webcam image, each one field.
    const std::string objects[] = {"screen_" + id, "screen_thumb_" + id, "video_" + id};
    for (int n = 1; n <= 3; ++n) {
        const std::string address =
            CURLEncode::UrlDecode(Field(reply, "puturl_" + std::to_string(n)));
        EXPECT_NE(address.find("/" + objects[n - 1] + ".jpg?Expires="), std::string::npos)
            << address;
        EXPECT_NE(address.find("&Signature="), std::string::npos) << address;
    }
    // The project's own options come back with the record.
    EXPECT_EQ(Field(reply, "privacy_options"), "01");
    EXPECT_EQ(Field(reply, "need_blur_image"), "1");
    EXPECT_EQ(Field(reply, "blur_index"), "7");

    auto store = loggedTime();
    ASSERT_TRUE(store);
    const std::vector<dev::StoredScreenRecord> records = store->recordsOf("12");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, id);
    EXPECT_EQ(records[0].logTime, 1765700400);
    EXPECT_EQ(records[0].activityDescription, "Design");
    EXPECT_TRUE(records[0].cacheOk);
    EXPECT_TRUE(records[0].activityDigestOk);
    EXPECT_FALSE(records[0].imagesUploaded);
    const std::vector<dev::ActivityItem> items = store->activitiesOf(id);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].appName, "Editor & Co");
    EXPECT_EQ(items[1].mouseClicks, "7");
    EXPECT_EQ(items[1].interval, "30");
    const std::vector<dev::UserOperation> operations = store->operationsOf(id);
    ASSERT_EQ(operations.size(), 1u);
    EXPECT_EQ(operations[0].action, "select_task");
    EXPECT_EQ(operations[0].notes, "task=5");
}

// A reply that got lost makes the client send the record again: it must not count twice.
TEST_F(DevServiceScreenRecordTest, RecordSentAgainKeepsItsIdAndSignature) {
    const std::string first = post(ScreenRecordBody(Record{}, key_));
    const std::string again = post(ScreenRecordBody(Record{}, key_));
    ASSERT_EQ(Field(again, "statuscode"), "1") << again;
    EXPECT_EQ(Field(again, "screenrecordid"), Field(first, "screenrecordid"));
    EXPECT_EQ(Field(again, "serversig"), Field(first, "serversig"));
    auto store = loggedTime();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->recordsOf("12").size(), 1u);
    EXPECT_EQ(store->recordsOf("12")[0].timesReceived, 2);
}

// The activity digest only tells whether the items are as the client sealed them.
TEST_F(DevServiceScreenRecordTest, ChangedActivityIsAcceptedButMarked) {
    Record changed;
    changed.activities.replace(changed.activities.find("<keystrokes>12"), 14, "<keystrokes>99");
    ASSERT_EQ(Field(post(ScreenRecordBody(changed, key_)), "statuscode"), "1");
    auto store = loggedTime();
    ASSERT_TRUE(store);
    ASSERT_EQ(store->recordsOf("12").size(), 1u);
    EXPECT_FALSE(store->recordsOf("12")[0].activityDigestOk);
}

TEST_F(DevServiceScreenRecordTest, RefusalsStoreNothing) {
    const long long now = std::stoll(NowText());
    Record stale;
    stale.myTime = std::to_string(now - 3600);
    Record otherProject;
    otherProject.projectId = "35";
    Record deletedProject;
    deletedProject.projectId = "99";
    Record brokenXml;
    brokenXml.activities = "<activityhistory><item>";
    Record brokenDescription;
    brokenDescription.description = "Design";
    Record brokenAuxiliary;
    brokenAuxiliary.auxiliary = "<auxiliaryscreenshothistory><item>";
    Record changedAfterSigning;
    changedAfterSigning.crc32 = "0x00000000";
    struct Case {
        const char* what;
        std::string body;
        const char* status;
        const char* reason;
    };
    const Case cases[] = {
        {"wrong key", ScreenRecordBody(Record{}, std::string(40, '0')), "0", "400101"},
        {"changed after signing", ScreenRecordBody(changedAfterSigning, key_, SignedText(Record{})),
         "0", "400101"},
        {"clock too far off", ScreenRecordBody(stale, key_), "0", "400102"},
        {"project of another team", ScreenRecordBody(otherProject, key_), "6", nullptr},
        {"project deleted", ScreenRecordBody(deletedProject, key_), "5", nullptr},
        {"activity not XML", ScreenRecordBody(brokenXml, key_), "0", "400105"},
        {"description not a byte list", ScreenRecordBody(brokenDescription, key_), "0", "400105"},
        {"auxiliary history not XML", ScreenRecordBody(brokenAuxiliary, key_), "0", "400105"},
    };
    for (const Case& c : cases) {
        const std::string reply = post(c.body);
        EXPECT_EQ(Field(reply, "statuscode"), c.status) << c.what << ": " << reply;
        if (c.reason != nullptr) {
            EXPECT_EQ(Field(reply, "reason"), c.reason) << c.what << ": " << reply;
        }
    }
    auto store = loggedTime();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->recordsOf("12").empty());
}

TEST_F(DevServiceScreenRecordTest, FormUploadStoresTheImagesOfTheRecord) {
    Record record;
    record.fileId = "12_1765700400";
    const std::string reply = post(ScreenRecordBody(record, key_));
    ASSERT_EQ(Field(reply, "statuscode"), "1") << reply;
    const std::string screenshot("\xFF\xD8\xFF\xE0 screen\0bytes", 17);
    ASSERT_EQ(upload(UploadForm(UploadFields(reply, record.fileId),
                                {{"userfile1", screenshot}, {"userfile2", "webcam"}})),
              200);
    auto store = objects();
    ASSERT_TRUE(store);
    const auto stored = store->get("form", "screen_12_1765700400.jpg");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bytes, screenshot);
    ASSERT_TRUE(store->get("form", "video_12_1765700400.jpg"));
    auto records = loggedTime();
    ASSERT_TRUE(records);
    EXPECT_TRUE(records->recordsOf("12")[0].imagesUploaded);
}

// A second upload address of the service takes the same forms, so an upload address list can
// hold two of its addresses.
TEST_F(DevServiceScreenRecordTest, SecondUploadAddressStoresTheImagesToo) {
    const std::string reply = post(ScreenRecordBody(Record{}, key_));
    ASSERT_EQ(Field(reply, "statuscode"), "1") << reply;
    const std::string id = Field(reply, "screenrecordid");
    ASSERT_EQ(upload(UploadForm(UploadFields(reply, id), {{"userfile1", "second"}}), "/upload2"),
              200);
    auto store = objects();
    ASSERT_TRUE(store);
    const auto stored = store->get("form", "screen_" + id + ".jpg");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bytes, "second");
}

TEST_F(DevServiceScreenRecordTest, FormUploadsThatDoNotMatchTheirRecordAreRefused) {
    const std::string reply = post(ScreenRecordBody(Record{}, key_));
    const std::string id = Field(reply, "screenrecordid");
    ASSERT_FALSE(id.empty()) << reply;
    const std::map<std::string, std::string> image = {{"userfile1", "jpeg"}};
    auto fields = [&](const char* name, const std::string& value) {
        std::map<std::string, std::string> f = UploadFields(reply, id);
        f[name] = value;
        return f;
    };
    struct Case {
        const char* what;
        std::string form;
        int status;
    };
    const Case cases[] = {
        {"wrong signature", UploadForm(fields("serversig", std::string(40, 'a')), image), 403},
        {"another user's record", UploadForm(fields("userid", "13"), image), 404},
        {"unknown record", UploadForm(fields("screenrecordid", "999"), image), 404},
        {"no screenshot", UploadForm(UploadFields(reply, id), {{"userfile2", "webcam"}}), 400},
        {"not a form", "action=uploadscreen", 400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upload(c.form), c.status) << c.what;
    }
    httplib::Client client("127.0.0.1", port_);
    ASSERT_TRUE(client.Post("/devservice/faults", "action=uploadscreen&http_status=503&next=1",
                            "application/x-www-form-urlencoded"));
    EXPECT_EQ(upload(UploadForm(UploadFields(reply, id), image)), 503) << "injected fault";

    auto store = objects();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->keys("form").empty());
    EXPECT_EQ(upload(UploadForm(UploadFields(reply, id), image)), 200) << "after the fault";
}

TEST_F(DevServiceScreenRecordTest, LoggedTimePageShowsSlotsWithThumbnails) {
    const std::string reply = post(ScreenRecordBody(Record{}, key_));
    const std::string id = Field(reply, "screenrecordid");
    ASSERT_EQ(upload(UploadForm(UploadFields(reply, id), {{"userfile1", "jpeg"}})), 200);
    const std::string now = NowText();
    const std::string shown =
        page("action=view_activities&userid=12&timestamp=" + now + "&token=" + pageToken(now));
    EXPECT_EQ(shown.substr(0, 4), "200 ");
    EXPECT_NE(shown.find("2025-12-14 08:20:00"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Design"), std::string::npos);
    EXPECT_NE(shown.find("data:image/jpeg;base64,anBlZw=="), std::string::npos) << shown;
    EXPECT_NE(shown.find("select_task: task=5"), std::string::npos);
}

TEST_F(DevServiceScreenRecordTest, OfflineTimeFormAddsThePeriod) {
    const std::string now = NowText();
    const std::string tokenFields =
        "action=add_offline_time&userid=12&timestamp=" + now + "&token=" + pageToken(now);
    const std::string period =
        "&projectid=34&activity_id=5&from_timestamp=1765699200&to_timestamp=1765702800";
    const std::string form = page(tokenFields + period);
    EXPECT_EQ(form.substr(0, 4), "200 ") << form;
    EXPECT_NE(form.find("name=\"from_timestamp\" value=\"1765699200\""), std::string::npos) << form;

    httplib::Client client("127.0.0.1", port_);
    auto submit = [&](const std::string& body) {
        auto answer = client.Post("/app/client.cgi", body, "application/x-www-form-urlencoded");
        return answer ? answer->status : 0;
    };
    const std::string wrongToken =
        "action=add_offline_time&userid=12&timestamp=" + now + "&token=" + std::string(40, '0');
    EXPECT_EQ(submit(wrongToken + period), 403);
    EXPECT_EQ(submit(tokenFields +
                     "&projectid=34&activity_id=5&from_timestamp=1765702800&to_timestamp=1"),
              400);
    EXPECT_EQ(submit(tokenFields + "&projectid=35&activity_id=5&from_timestamp=1&to_timestamp=9"),
              400);
    EXPECT_EQ(submit(tokenFields + period + "&note=dentist"), 200);

    auto store = loggedTime();
    ASSERT_TRUE(store);
    const std::vector<dev::OfflinePeriod> periods = store->offlinePeriodsOf("12");
    ASSERT_EQ(periods.size(), 1u);
    EXPECT_EQ(periods[0].from, 1765699200);
    EXPECT_EQ(periods[0].to, 1765702800);
    EXPECT_EQ(periods[0].note, "dentist");
    const std::string shown =
        page("action=view_activities&userid=12&timestamp=" + now + "&token=" + pageToken(now));
    EXPECT_NE(shown.find("dentist"), std::string::npos) << shown;
}

// The table row of `html` that holds `text`; empty when none does.
std::string RowWith(const std::string& html, const std::string& text) {
    const size_t at = html.find(text);
    if (at == std::string::npos) {
        return {};
    }
    const size_t start = html.rfind("<tr>", at);
    return html.substr(start, html.find("</tr>", at) - start);
}

// The part of `html` from the heading `title` to the next heading.
std::string SectionOf(const std::string& html, const std::string& title) {
    const size_t start = html.find("<h2>" + title + "</h2>");
    if (start == std::string::npos) {
        return {};
    }
    return html.substr(start, html.find("<h2>", start + 4) - start);
}

std::string ShownImage(const std::string& key, const std::string& bytes) {
    return "alt=\"" + key + "\" src=\"data:image/jpeg;base64," + dev::Base64Text(bytes) + "\"";
}

// A slot shows its project, its task by name and the details the user wrote for it.
TEST_F(DevServiceScreenRecordTest, LoggedTimePageShowsTheTaskAndItsDetails) {
    Record record;
    record.description = "0x4C0x6F0x670x6F0x00";  // "Logo"
    ASSERT_EQ(Field(post(ScreenRecordBody(record, key_)), "statuscode"), "1");
    const std::string slot = RowWith(loggedTimePage(), "2025-12-14 08:20:00");
    EXPECT_NE(slot.find("<td>34</td><td>Design</td><td>Logo</td>"), std::string::npos) << slot;
}

// The client uploads an auxiliary screenshot from its cache as soon as it can, and lists it with
// the next screen record: either may reach the service first.
TEST_F(DevServiceScreenRecordTest, AuxiliaryScreenshotsAreShownWithTheSlotThatListsThem) {
    ASSERT_EQ(uploadAuxiliary("12_1765700123", "before the record"), 200);
    Record record;
    record.auxiliary =
        "<auxiliaryscreenshothistory><item><timestamp>1765700123</timestamp><fileid>12_1765700123"
        "</fileid></item><item><timestamp>1765700345</timestamp><fileid>12_1765700345</fileid>"
        "</item><item><timestamp>1765700456</timestamp><fileid>12_1765700456</fileid></item>"
        "</auxiliaryscreenshothistory>";
    const std::string reply = post(ScreenRecordBody(record, key_));
    ASSERT_EQ(Field(reply, "statuscode"), "1") << reply;
    // A record with no auxiliary screenshots may carry an empty section.
    Record without;
    without.logTime = "1765701000";
    without.auxiliary.clear();
    const std::string withoutReply = post(ScreenRecordBody(without, key_));
    ASSERT_EQ(Field(withoutReply, "statuscode"), "1") << withoutReply;
    ASSERT_EQ(uploadAuxiliary("12_1765700345", "after the record"), 200);
    ASSERT_EQ(uploadAuxiliary("12_1765700999", "listed by no record"), 200);
    // Its answer got lost: the client sends it again.
    ASSERT_EQ(uploadAuxiliary("12_1765700123", "before the record"), 200);

    auto store = loggedTime();
    ASSERT_TRUE(store);
    const std::vector<dev::AuxiliaryListing> listed =
        store->auxiliaryListingsOf(Field(reply, "screenrecordid"));
    ASSERT_EQ(listed.size(), 3u);
    EXPECT_EQ(listed[0].timestamp, "1765700123");
    EXPECT_EQ(listed[1].fileId, "12_1765700345");
    EXPECT_EQ(listed[2].fileId, "12_1765700456");
    EXPECT_TRUE(store->auxiliaryListingsOf(Field(withoutReply, "screenrecordid")).empty());
    const std::vector<dev::AuxiliaryImage> images = store->auxiliaryImagesOf("12");
    ASSERT_EQ(images.size(), 3u);
    EXPECT_EQ(images[0].fileId, "12_1765700123");
    EXPECT_EQ(images[0].taken, 1765700123);
    EXPECT_EQ(images[0].projectId, "34");
    EXPECT_EQ(images[0].timesReceived, 2);
    EXPECT_EQ(images[2].fileId, "12_1765700999");
    auto objectStore = objects();
    ASSERT_TRUE(objectStore);
    const auto stored = objectStore->get("form", "auxiliary_12_1765700345.jpg");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bytes, "after the record");

    const std::string shown = loggedTimePage();
    ASSERT_EQ(shown.substr(0, 4), "200 ") << shown;
    const std::string slot = RowWith(shown, "2025-12-14 08:20:00");
    EXPECT_NE(slot.find(ShownImage("auxiliary_12_1765700123.jpg", "before the record")),
              std::string::npos)
        << slot;
    EXPECT_NE(slot.find(ShownImage("auxiliary_12_1765700345.jpg", "after the record")),
              std::string::npos)
        << slot;
    EXPECT_NE(slot.find("12_1765700456: not uploaded yet"), std::string::npos) << slot;
    EXPECT_EQ(slot.find("12_1765700999"), std::string::npos) << slot;
    const std::string unlisted = SectionOf(shown, "Auxiliary screenshots no slot lists yet");
    EXPECT_NE(unlisted.find(ShownImage("auxiliary_12_1765700999.jpg", "listed by no record")),
              std::string::npos)
        << shown;
    EXPECT_EQ(unlisted.find("12_1765700123"), std::string::npos) << unlisted;
    EXPECT_EQ(unlisted.find("12_1765700345"), std::string::npos) << unlisted;
}

// Without a record of its own, an upload passes only as an auxiliary screenshot of its sender:
// the placeholder signature opens no slot's upload and no other user's file id.
TEST_F(DevServiceScreenRecordTest, ForgedAuxiliaryUploadsAreRefused) {
    Record record;
    record.fileId = "12_1765700400";
    const std::string reply = post(ScreenRecordBody(record, key_));
    ASSERT_EQ(Field(reply, "statuscode"), "1") << reply;
    const std::map<std::string, std::string> image = {{"userfile1", "jpeg"}};
    struct Case {
        const char* what;
        std::string form;
        int status;
    };
    const Case cases[] = {
        {"another user's id in the file id",
         UploadForm(AuxiliaryUploadFields("12", "13_1765700123"), image), 403},
        {"sent as another user", UploadForm(AuxiliaryUploadFields("13", "12_1765700123"), image),
         403},
        {"unknown user", UploadForm(AuxiliaryUploadFields("99", "99_1765700123"), image), 404},
        {"time stamp not a number", UploadForm(AuxiliaryUploadFields("12", "12_17657x0123"), image),
         403},
        {"signed time stamp", UploadForm(AuxiliaryUploadFields("12", "12_-1765700123"), image),
         403},
        {"no time stamp", UploadForm(AuxiliaryUploadFields("12", "12_"), image), 403},
        {"file id of the user's own slot",
         UploadForm(AuxiliaryUploadFields("12", "12_1765700400"), image), 403},
        {"slot upload with a wrong signature",
         UploadForm(
             [&] {
                 std::map<std::string, std::string> f = UploadFields(reply, record.fileId);
                 f["serversig"] = std::string(40, 'a');
                 return f;
             }(),
             image),
         403},
        {"no screenshot",
         UploadForm(AuxiliaryUploadFields("12", "12_1765700123"), {{"userfile2", "webcam"}}), 400},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(upload(c.form), c.status) << c.what;
    }
    auto store = objects();
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->keys("form").empty());
    auto records = loggedTime();
    ASSERT_TRUE(records);
    EXPECT_TRUE(records->auxiliaryImagesOf("12").empty());
    EXPECT_TRUE(records->auxiliaryImagesOf("13").empty());
    EXPECT_FALSE(records->recordsOf("12")[0].imagesUploaded);
}

// Faults that let a screen record through and change its reply; the client keeps any record
// whose reply it cannot use and sends it again, which must never give a second slot.
TEST_F(DevServiceScreenRecordTest, FaultsChangeTheReplyOfAScreenRecord) {
    struct Case {
        const char* what;
        std::string fault;
        bool wrongKey;
        // Expected reply fields; nullptr: the field is left out; "*": any value.
        std::map<std::string, const char*> fields;
        bool stored;
    };
    const Case cases[] = {
        {"exception",
         "exception_code=100123&need_refresh_tasks=1&exception_message="
         "Project+%22Web%22+closed+%26+archived%3B+caf%C3%A9",
         false,
         {{"statuscode", "1"},
          {"screenrecordid", "*"},
          {"exception_code", "100123"},
          {"exception_message", "Project \"Web\" closed & archived; caf\xC3\xA9"},
          {"need_refresh_tasks", "1"},
          {"privacy_options", "01"}},
         true},
        {"system message",
         "statuscode=9&sysmessage_title=Maintenance&sysmessage_body=Back+at+18%3A00.&"
         "sysmessage_shutdown=1",
         false,
         {{"statuscode", "9"},
          {"screenrecordid", nullptr},
          {"sysmessage_title", "Maintenance"},
          {"sysmessage_body", "Back at 18:00."},
          {"sysmessage_shutdown", "1"}},
         false},
        {"no screen record id",
         "omit=screenrecordid",
         false,
         {{"statuscode", "1"}, {"screenrecordid", nullptr}, {"serversig", "*"}},
         true},
        {"refusal left as it is",
         "exception_code=100123&omit=reason",
         true,
         {{"statuscode", "0"}, {"reason", "400101"}, {"exception_code", nullptr}},
         false},
    };
    // The fields the client URL-decodes, as it decodes them.
    const std::set<std::string> decoded = {"exception_message", "sysmessage_title",
                                           "sysmessage_body"};
    long long logTime = 1765700400;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Record record;
        record.logTime = std::to_string(logTime += 600);
        ASSERT_TRUE(addFault("action=addscreenrecord&next=1&" + c.fault));
        const std::string reply =
            post(ScreenRecordBody(record, c.wrongKey ? std::string(40, '0') : key_));
        for (const auto& [name, expected] : c.fields) {
            if (expected == nullptr) {
                EXPECT_FALSE(test::HasField(reply, name)) << name << " in " << reply;
            } else if (std::string(expected) == "*") {
                EXPECT_FALSE(Field(reply, name).empty()) << name << " in " << reply;
            } else {
                const std::string value = Field(reply, name);
                EXPECT_EQ(decoded.count(name) ? CURLEncode::UrlDecode(value) : value, expected)
                    << name << " in " << reply;
            }
        }
        auto store = loggedTime();
        ASSERT_TRUE(store);
        auto atLogTime = [&] {
            std::vector<dev::StoredScreenRecord> found;
            for (const dev::StoredScreenRecord& r : store->recordsOf("12")) {
                if (std::to_string(r.logTime) == record.logTime) {
                    found.push_back(r);
                }
            }
            return found;
        };
        ASSERT_EQ(atLogTime().size(), c.stored ? 1u : 0u);
        const std::string firstId = c.stored ? atLogTime()[0].id : "";
        const std::string firstSignature = c.stored ? atLogTime()[0].serverSignature : "";

        const std::string again = post(ScreenRecordBody(record, key_));
        ASSERT_EQ(Field(again, "statuscode"), "1") << again;
        const std::vector<dev::StoredScreenRecord> slots = atLogTime();
        ASSERT_EQ(slots.size(), 1u);
        EXPECT_EQ(Field(again, "screenrecordid"), slots[0].id);
        EXPECT_EQ(Field(again, "serversig"), slots[0].serverSignature);
        if (c.stored) {
            EXPECT_EQ(slots[0].id, firstId);
            EXPECT_EQ(slots[0].serverSignature, firstSignature);
            EXPECT_EQ(slots[0].timesReceived, 2);
        } else {
            EXPECT_EQ(slots[0].timesReceived, 1);
        }
        EXPECT_FALSE(test::HasField(again, "exception_code")) << "the fault hit once: " << again;
    }
}

}  // namespace
}  // namespace tx

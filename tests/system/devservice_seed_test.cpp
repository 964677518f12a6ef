// The development service's seed file and fault rules, read in-process.

#include <gtest/gtest.h>

#include <string>

#include "devservice/fault_injector.h"
#include "devservice/seed_data.h"

namespace tx::dev {
namespace {

TEST(DevServiceSeedTest, ReadsRecordsSettingsAndReplyFields) {
    const Result<SeedData> seed = ParseSeed(
        "# comment\n[service]\nlogin_marker = [abcdef]\npassword_digest = md5\n"
        "mytime_tolerance = -1\nput_address_lifetime = 30\n[options]\nuploadurl = a|b|\n"
        "[user]\nid = 1\nname = a\npassword = p w\nprojects = 7, 8\nwebcam_flag = 1\n"
        "[project]\nid = 7\nname = Seven\nactive = no\nnum_screenshots = 3\n"
        "[task]\nid = 2\nproject = 7\nname = T\nalways_active = yes\n");
    ASSERT_TRUE(seed) << seed.message();
    EXPECT_EQ(seed->settings.loginMarker, "[abcdef]");
    EXPECT_TRUE(seed->settings.md5Passwords);
    EXPECT_EQ(seed->settings.mytimeToleranceSeconds, -1);
    EXPECT_EQ(seed->settings.putAddressLifetimeSeconds, 30);
    EXPECT_EQ(seed->options, (ReplyFields{{"uploadurl", "a|b|"}}));
    ASSERT_EQ(seed->users.size(), 1u);
    EXPECT_EQ(seed->users[0].password, "p w");
    EXPECT_EQ(seed->users[0].projects, (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(seed->users[0].replyFields, (ReplyFields{{"webcam_flag", "1"}}));
    ASSERT_EQ(seed->projects.size(), 1u);
    EXPECT_FALSE(seed->projects[0].active);
    EXPECT_EQ(seed->projects[0].replyFields, (ReplyFields{{"num_screenshots", "3"}}));
    ASSERT_EQ(seed->tasks.size(), 1u);
    EXPECT_TRUE(seed->tasks[0].alwaysActive);
}

TEST(DevServiceSeedTest, RefusesBrokenSeeds) {
    const struct {
        const char* what;
        const char* text;
    } cases[] = {
        {"setting before a section", "id = 1\n"},
        {"unknown section", "[people]\n"},
        {"line without =", "[user]\nid 1\n"},
        {"user without name", "[user]\nid = 1\n"},
        {"task without project", "[task]\nid = 1\n"},
        {"unknown service setting", "[service]\nport = 1\n"},
        {"tolerance not a number", "[service]\nmytime_tolerance = soon\n"},
        {"put address lifetime not a number", "[service]\nput_address_lifetime = long\n"},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(ParseSeed(c.text)) << c.what;
    }
}

// The demo's company must stay loadable.
TEST(DevServiceSeedTest, ExampleSeedLoadsWithItsCacheTime) {
    const Result<SeedData> seed =
        LoadSeedFile(std::string(TX_SOURCE_DIR) + "/devservice/seed-example.ini");
    ASSERT_TRUE(seed) << seed.message();
    EXPECT_EQ(FindField(seed->options, "cachetime"), "300");
    EXPECT_FALSE(seed->users.empty());
}

TEST(DevServiceFaultTest, RuleFieldsAreChecked) {
    const struct {
        const char* fields;
        bool valid;
    } cases[] = {
        {"action=ping&http_status=500&next=1", true},
        {"delay_ms=20&rate=0.5", true},
        {"http_status=99", false},
        {"rate=1.5", false},
        {"next=0", false},
        {"delay_ms=soon", false},
        {"action=addscreenrecord&exception_code=100123&exception_message=a%26b&need_refresh_tasks="
         "1",
         true},
        {"sysmessage_title=a%0Ab&sysmessage_body=%26&sysmessage_shutdown=1", true},
        {"omit=screenrecordid,+serversig&next=1", true},
        {"exception_code=1%262", false},
        {"need_refresh_tasks=1%0D", false},
        {"sysmessage_shutdown=1%0A", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseFaultRule(FormBody(c.fields)).isOk(), c.valid) << c.fields;
    }
}

// Fields the client reads as they stand go in as written; those it URL-decodes are encoded from
// Windows-1252 bytes; a field the reply has keeps its place.
TEST(DevServiceFaultTest, AmendmentSetsInPlaceAddsAndLeavesOut) {
    const Result<FaultRule> rule = ParseFaultRule(
        FormBody("exception_code=100123&exception_message=caf%C3%A9+%26+co&omit=serversig,+x"));
    ASSERT_TRUE(rule) << rule.message();
    const ReplyAmendment& amendment = rule->fault.amendment;
    EXPECT_EQ(
        amendment.applyTo("statuscode=1&exception_code=0&screenrecordid=7&serversig=ab"),
        "statuscode=1&exception_code=100123&screenrecordid=7&exception_message=caf%E9+%26+co");
    EXPECT_EQ(rule->fault.describe(), "set=exception_code,exception_message omit=serversig,x ");
    EXPECT_TRUE(
        ParseFaultRule(FormBody("action=ping&http_status=500")).value().fault.amendment.empty());
}

TEST(DevServiceFaultTest, CountedRuleEndsAndOtherActionsPass) {
    FaultInjector faults(1);
    faults.add(ParseFaultRule(FormBody("action=ping&statuscode=9&next=2")).value());

    EXPECT_FALSE(faults.take("getproject"));
    EXPECT_EQ(faults.take("ping")->statusCode, "9");
    EXPECT_TRUE(faults.take("ping"));
    EXPECT_FALSE(faults.take("ping"));
}

// Storage faults are chosen by bucket and key, and a rule for every action never hits a put.
TEST(DevServiceFaultTest, StorageRulesHitOnlyTheirObjects) {
    FaultInjector faults(1);
    for (const char* fields :
         {"drop=1", "action=storage&bucket=b1&key=screen_9.jpg&http_status=503",
          "action=storage&bucket=b2&delay_ms=5",
          "action=storage&key=video_9.jpg&http_status=307"}) {
        faults.add(ParseFaultRule(FormBody(fields)).value());
    }
    const struct {
        const char* bucket;
        const char* key;
        int httpStatus;  // -1: no fault
        int delayMs;
    } cases[] = {
        {"b1", "screen_9.jpg", 503, 0}, {"b1", "screen_8.jpg", -1, 0},
        {"b3", "screen_9.jpg", -1, 0},  {"b2", "screen_thumb_9.jpg", 0, 5},
        {"b2", "video_9.jpg", 0, 5},    {"b1", "video_9.jpg", 307, 0},
    };
    for (const auto& c : cases) {
        const std::optional<FaultAction> fault = faults.takeForObject(c.bucket, c.key);
        ASSERT_EQ(fault.has_value(), c.httpStatus >= 0) << c.bucket << "/" << c.key;
        if (fault) {
            EXPECT_EQ(fault->httpStatus, c.httpStatus) << c.bucket << "/" << c.key;
            EXPECT_EQ(fault->delayMs, c.delayMs) << c.bucket << "/" << c.key;
            EXPECT_FALSE(fault->drop) << c.bucket << "/" << c.key;
        }
    }
    EXPECT_TRUE(faults.take("ping")->drop);
}

TEST(DevServiceFaultTest, RateHitsSomeRequestsOnly) {
    FaultInjector faults(7);
    faults.add(ParseFaultRule(FormBody("drop=1&rate=0.5")).value());
    int hits = 0;
    for (int i = 0; i < 200; ++i) {
        hits += faults.take("ping") ? 1 : 0;
    }
    EXPECT_GT(hits, 0);
    EXPECT_LT(hits, 200);
}

}  // namespace
}  // namespace tx::dev

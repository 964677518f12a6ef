#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/config_keys.h"
#include "foundation/config_values.h"
#include "protocol/login_request.h"
#include "protocol/reply_fields.h"
#include "protocol/session_option_processor.h"
#include "protocol/session_options.h"
#include "tests/support/login_session.h"

namespace tx {
namespace {

// Every option of a login reply with a value other than its default.
constexpr const char* kFullReply =
    "statuscode=1&debug=1&servertime=1790000500&userid=77&login=jdoe&sessionkey=K"
    "&auth_method=gphrase&integration=jira&lb_url=&use_actwatch=1&use_upwatch=1"
    "&sysmessage_title=Hello%20there&sysmessage_body=Line+one%21&sysmessage_shutdown=1"
    "&new_host=next.example&daily_limit_minutes=480&daily_limit_timezone=-5"
    "&today_logged_minutes=95&screenfilter=a%2Cb+c&appnamefilter=x%3By&cachetime=30"
    "&activityhistoryinterval=120&firstslotprobability=40&capturetimeout=25"
    "&detectnetworkinterval=3600&detectnetworkurl1=https://speed.example/f&testmode=1"
    "&directupload=no&directupload_ver=2&upload_use_process=false"
    "&uploadurl=https://up1.example/u|https://up2.example/u&bucketKey=BK&bucketName0=b0"
    "&bucketName1=b1&bucketName2=b2&idle_detection_flag=yes&idle_dialog_wait_time=120"
    "&hook_ver=2&idle_detection_interval=900&idle_detection_captcha_flag=no"
    "&image_reduce_ratio=0.75&idle_operation_flag=1&idle_operation_time_period=300"
    "&idle_operation_action=suspend&webcam_flag=1&allow_change_webcam=0"
    "&allow_change_task_remind=0&task_remind_flag=1&task_remind_interval=20"
    "&allow_change_screen_prompt=0&screen_prompt_flag=1&screen_prompt_type=2"
    "&screen_prompt_interval=30&logging_flag=1&logging_days_kept=5";

// 2026-09-20 03:00 UTC.
constexpr int64_t kSeptember20At3 = 1789873200;

class LoginSessionOptionsTest : public testing::Test {
  protected:
    std::unique_ptr<TextCodec> codec_ = std::move(MakeTextCodec().value());
};

TEST_F(LoginSessionOptionsTest, EveryOptionReachesItsValue) {
    SessionOptions o;
    ReadSessionOptions(kFullReply, *codec_, kSeptember20At3, o);
    EXPECT_TRUE(o.debugMode);
    EXPECT_EQ(o.serverTime, 1790000500);
    EXPECT_EQ(o.userId, "77");
    EXPECT_EQ(o.loginName, "jdoe");
    EXPECT_EQ(o.authMethod, "gphrase");
    EXPECT_EQ(o.integration, "jira");
    EXPECT_EQ(o.loadBalanceUrl, "");
    EXPECT_TRUE(o.activityTracker);
    EXPECT_TRUE(o.uploadTracker);
    EXPECT_EQ(o.sysMessageTitle, "Hello there");
    EXPECT_EQ(o.sysMessageBody, "Line one!");
    EXPECT_EQ(o.sysMessageShutdown, 1);
    EXPECT_EQ(o.newHost, "next.example");
    EXPECT_EQ(o.dailyLimitMinutes, 480);
    EXPECT_EQ(o.dailyLimitTimezone, -5);
    EXPECT_EQ(o.todayLoggedMinutes, 95);
    EXPECT_EQ(o.todayDate, "2026-09-19");
    EXPECT_EQ(o.screenFilter, "a,b c");
    EXPECT_EQ(o.appNameFilter, "x;y");
    EXPECT_EQ(o.cacheTime, 30);
    EXPECT_EQ(o.activityHistoryInterval, 120);
    EXPECT_EQ(o.firstSlotProbability, 40);
    EXPECT_EQ(o.captureTimeout, 25);
    EXPECT_EQ(o.detectNetworkInterval, 3600);
    EXPECT_EQ(o.detectNetworkUrl, "https://speed.example/f");
    EXPECT_TRUE(o.testMode);
    EXPECT_FALSE(o.directUpload);
    EXPECT_EQ(o.directUploadVersion, 2);
    EXPECT_FALSE(o.uploadUseProcess);
    EXPECT_EQ(o.uploadUrls,
              (std::vector<std::string>{"https://up1.example/u", "https://up2.example/u"}));
    EXPECT_EQ(o.primaryUploadUrl, "https://up1.example/u");
    EXPECT_EQ(o.bucketKey, "BK");
    EXPECT_EQ(o.bucketName0, "b0");
    EXPECT_EQ(o.bucketName1, "b1");
    EXPECT_EQ(o.bucketName2, "b2");
    EXPECT_TRUE(o.idleDetection);
    EXPECT_EQ(o.idleDialogWaitTime, 120);
    EXPECT_EQ(o.hookVersion, 2);
    EXPECT_EQ(o.idleDetectionInterval, 900);
    EXPECT_FALSE(o.idleDetectionCaptcha);
    EXPECT_DOUBLE_EQ(o.imageReduceRatio, 0.75);
    EXPECT_EQ(o.idleOperationOn, 1);
    EXPECT_EQ(o.idleOperationTimePeriod, 300);
    EXPECT_EQ(o.idleOperationAction, "suspend");
}

TEST_F(LoginSessionOptionsTest, MissingFieldsGiveDefaultsExceptTheKeptOnes) {
    SessionOptions o;
    ReadSessionOptions(kFullReply, *codec_, kSeptember20At3, o);
    ReadSessionOptions("statuscode=1&login=&uploadurl=|", *codec_, kSeptember20At3, o);
    const SessionOptions defaults;
    EXPECT_EQ(o.loginName, "jdoe") << "kept";
    EXPECT_EQ(o.uploadUrls.size(), 2u) << "kept";
    EXPECT_EQ(o.primaryUploadUrl, "https://up1.example/u");
    EXPECT_EQ(o.authMethod, "token");
    EXPECT_FALSE(o.debugMode);
    EXPECT_EQ(o.userId, "");
    EXPECT_EQ(o.sysMessageBody, "");
    EXPECT_EQ(o.dailyLimitMinutes, -1);
    EXPECT_EQ(o.activityHistoryInterval, 60);
    EXPECT_EQ(o.firstSlotProbability, -1);
    EXPECT_TRUE(o.directUpload);
    EXPECT_EQ(o.directUploadVersion, 1);
    EXPECT_TRUE(o.uploadUseProcess);
    EXPECT_FALSE(o.idleDetection);
    EXPECT_EQ(o.idleDialogWaitTime, 600);
    EXPECT_EQ(o.hookVersion, 1);
    EXPECT_EQ(o.idleDetectionInterval, 1800);
    EXPECT_TRUE(o.idleDetectionCaptcha);
    EXPECT_DOUBLE_EQ(o.imageReduceRatio, 1.0);
    EXPECT_EQ(o.bucketKey, defaults.bucketKey);
    EXPECT_EQ(o.todayDate, "2026-09-20");
}

TEST_F(LoginSessionOptionsTest, FirstLoginWithoutUploadAddressesHasNoPrimary) {
    SessionOptions o;
    ReadSessionOptions("statuscode=1", *codec_, kSeptember20At3, o);
    EXPECT_TRUE(o.uploadUrls.empty());
    EXPECT_EQ(o.primaryUploadUrl, "");
}

TEST_F(LoginSessionOptionsTest, UploadAddressList) {
    const std::vector<std::string> previous{"old"};
    const struct {
        const char* value;
        std::vector<std::string> urls;
    } cases[] = {
        {"", {"old"}},        {"|", {"old"}},        {"a", {"a"}},
        {"a|b|", {"a", "b"}}, {" a|b ", {"a", "b"}}, {"a||b", {"a", "", "b"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseUploadUrls(c.value, previous), c.urls) << c.value;
    }
}

TEST_F(LoginSessionOptionsTest, DecimalsAndDates) {
    EXPECT_DOUBLE_EQ(ParseDecimal("0.5", 1.0), 0.5);
    EXPECT_DOUBLE_EQ(ParseDecimal("", 1.0), 1.0);
    EXPECT_DOUBLE_EQ(ParseDecimal("abc", 1.0), 1.0);
    EXPECT_EQ(TodayDate(kSeptember20At3, 0), "2026-09-20");
    EXPECT_EQ(TodayDate(kSeptember20At3, -5), "2026-09-19");
    EXPECT_EQ(TodayDate(kSeptember20At3, 21), "2026-09-21");
}

// A reply's server time and zone can be any number: a time without a four-digit year, or one
// whose move by the zone leaves the 64-bit range, has no date (found by fuzzing).
TEST_F(LoginSessionOptionsTest, ServerTimeOutsideTheCalendarHasNoDate) {
    const struct {
        int64_t seconds;
        int zone;
        const char* date;
    } kCases[] = {
        {253402300799, 0, "9999-12-31"},
        {253402300799, 1, ""},
        {-62167219200, 0, "0000-01-01"},
        {-62167219200, -1, ""},
        {67767976234396800, 0, ""},
        {INT64_MAX, 3, ""},
        {INT64_MIN, -3, ""},
        {INT64_MAX, INT32_MIN, ""},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(TodayDate(c.seconds, c.zone), c.date) << c.seconds << " " << c.zone;
    }
}

TEST_F(LoginSessionOptionsTest, HugeServerTimeInTheReplyLeavesTodayWithoutADate) {
    for (const char* reply : {"servertime=17900999999999999999&daily_limit_timezone=3",
                              "servertime=67767976234396800&daily_limit_timezone=0"}) {
        SessionOptions options;
        ReadSessionOptions(reply, *codec_, ParseNumber64(FindField(reply, "servertime"), 0),
                           options);
        EXPECT_EQ(options.todayDate, "") << reply;
    }
}

TEST(LoginSessionOptionProcessorTest, WritesTheConfiguredOptionsWithoutSaving) {
    test::LoginSession h;
    ProcessSessionOptions(kFullReply, h.config_, h.log_);
    const std::pair<ConfigKey, const char*> expected[] = {
        {cfg::kTaskRemindAllowChange, "0"},     {cfg::kTaskRemindOn, "1"},
        {cfg::kTaskRemindInterval, "20"},       {cfg::kScreenshotPromptAllowChange, "0"},
        {cfg::kScreenshotPromptOn, "1"},        {cfg::kScreenshotPromptType, "2"},
        {cfg::kScreenshotPromptInterval, "30"}, {cfg::kLoggingOn, "1"},
        {cfg::kLoggingDaysKept, "5"},           {cfg::kWebcamOn, "1"},
        {cfg::kWebcamAllowChange, "0"},         {cfg::kIdleOperationOn, "1"},
        {cfg::kIdleOperationTimePeriod, "300"}, {cfg::kIdleOperationAction, "suspend"},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(h.config_.read(key), value) << key.section << "/" << key.key;
    }
    EXPECT_EQ(test::ReadWholeFile(h.folder_ / "config.xml").find("TaskRemind"), std::string::npos);
    EXPECT_TRUE(
        h.log_.contains("debug|[gUploadScreen]|[OPTION_DEBUG] Received from server "
                        "(webcam_flag=1)"));
    EXPECT_TRUE(h.log_.contains(
        "debug|[gUploadScreen]|[OPTION_DEBUG] Received from server (g_nIdleOperationFlag=1 "
        "g_nIdleOperationTimePeriod=300 g_sIdleOperationAction=suspend"));
}

TEST(LoginSessionOptionsThroughLoginTest, AcceptedLoginKeepsOptionsAndLogsThem) {
    test::LoginSession h;
    h.useCredentials("jdoe", "pw");
    LoginRequest& login = h.login();
    std::string reply = kFullReply;
    reply.replace(reply.find("1790000500"), 10, std::to_string(kSeptember20At3));
    h.winInet_.reply(reply);
    ASSERT_EQ(login.LogIn(test::kPrimary, HttpVariation::WinInet).result, 1);
    EXPECT_EQ(login.options().hookVersion, 2);
    EXPECT_EQ(h.config_.read(cfg::kTaskRemindInterval), "20");
    EXPECT_TRUE(
        h.log_.contains("trace|DailyLimitInfo|todayDate=2026-09-19, dailyLimitMinutes=480, "
                        "dailyLimitTimezone=-5, todayLoggedMinutes=95"));
    EXPECT_TRUE(h.log_.contains("trace|Login Return|Activity History Interval=120"));
    EXPECT_TRUE(
        h.log_.contains("trace|Login Return|FirstSlotProbability=40 "
                        "DetectNetworkSpeedInterval=3600 CaptureTimeout=25"));
    EXPECT_TRUE(h.log_.contains(
        "trace|Login Return| Upload URLs=> https://up1.example/u, https://up2.example/u, "));
    EXPECT_TRUE(h.log_.contains("debug|Login Return|Bucket Information (b0, b1, b2)"));
    EXPECT_TRUE(h.log_.contains("main|[LogIn]|Integration Type = jira"));
    h.expectNoSecretLogged();
}

}  // namespace
}  // namespace tx

// The pure rules of the image upload: the method selector, the expiry of pre-signed addresses,
// the quiet period of error notes and the storage helpers' upload token.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "protocol/deployment_settings.h"
#include "queue/put_url_expiry.h"
#include "queue/upload_auth_token.h"
#include "queue/upload_failover_manager.h"
#include "queue/upload_quiet_period.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/recording_logger.h"
#include "tests/support/recording_operations.h"
#include "tests/support/reference_digests.h"

namespace tx {
namespace {

class UploadSelectorTest : public ::testing::Test {
  protected:
    void report(UploadMethod method, int status, int times = 1) {
        for (int n = 0; n < times; ++n) {
            reportUploadStatus(selector_, method, status, log_, operations_);
        }
    }

    test::RecordingLogger log_;
    test::RecordingOperations operations_;
    UploadFailoverManager selector_{log_};
};

TEST_F(UploadSelectorTest, TenFailuresSwitchToTheOtherMethodAndBack) {
    report(UploadMethod::Direct, 0, 9);
    EXPECT_TRUE(selector_.isDirect());
    EXPECT_EQ(selector_.statusText(),
              "[FailoverManager] DirectFailure=9, IndirectFailure=0 (Threshold=10)");
    EXPECT_TRUE(operations_.operations.empty());
    report(UploadMethod::Direct, -1);
    EXPECT_EQ(selector_.method(), UploadMethod::Indirect);
    EXPECT_EQ(selector_.failures(UploadMethod::Direct), 0);
    EXPECT_TRUE(
        log_.contains("trace|UploadFailoverManager|Switch to Indirect upload (DirectFailure=10, "
                      "IndirectFailure=0)"));
    EXPECT_EQ(operations_.items(),
              std::vector<std::string>{"upload_err|switch upload from Direct to Indirect"});

    report(UploadMethod::Indirect, 0, 10);
    EXPECT_TRUE(selector_.isDirect());
    EXPECT_TRUE(log_.contains("Switch to Direct upload (DirectFailure=0, IndirectFailure=10)"));
    EXPECT_EQ(operations_.items().back(), "upload_err|switch upload from Indirect to Direct");
}

TEST_F(UploadSelectorTest, SuccessClearsOnlyItsOwnCounterAndLoginClearsBoth) {
    report(UploadMethod::Direct, 0, 5);
    report(UploadMethod::Indirect, 0, 3);
    report(UploadMethod::Indirect, 1);
    EXPECT_EQ(selector_.failures(UploadMethod::Direct), 5);
    EXPECT_EQ(selector_.failures(UploadMethod::Indirect), 0);
    report(UploadMethod::Direct, 2, 4);
    EXPECT_EQ(selector_.failures(UploadMethod::Direct), 9);
    selector_.setMethod(UploadMethod::Indirect);
    EXPECT_EQ(selector_.failures(UploadMethod::Direct), 0);
    EXPECT_FALSE(selector_.isDirect());
}

TEST(PutUrlExpiry, ReadsTheExpiryAndRefreshesWithinAMinute) {
    const struct {
        std::string address;
        int64_t expiry;
        bool close;
    } cases[] = {
        {"https://s/b/k.jpg?AWSAccessKeyId=A&Expires=1700000100&Signature=x", 1700000100, false},
        {"https://s/b/k.jpg?Expires=1700000060", 1700000060, false},
        {"https://s/b/k.jpg?Expires=1700000059&Signature=x", 1700000059, true},
        {"https://s/b/k.jpg?Signature=x", 0, true},
        {"https://s/b/k.jpg?Expires=soon&Signature=x", 0, true},
        {"https://s/b/k.jpg?Expires=99999999999999999999", 0, true},
        {"https://s/b/k.jpg?Expires=9223372036854775807", INT64_MAX, false},
    };
    test::RecordingLogger log;
    for (const auto& c : cases) {
        EXPECT_EQ(PutUrlExpiry(c.address), c.expiry) << c.address;
        EXPECT_EQ(isPutURLCloseToExpired(c.address, 1700000000, log), c.close) << c.address;
    }
    EXPECT_TRUE(
        log.contains("debug|isPutURLCloseToExpired|PutURL=https://s/b/k.jpg?"
                     "AWSAccessKeyId=A&Expires=1700000100&Signature=*** "
                     "ExpirationTimeInLink=1700000100 CurrTime=1700000000"));
}

TEST(UploadQuietPeriod, AllowsOneNotePerTenMinutes) {
    test::FakeServerTime clock;
    clock.now = 1700000000;
    UploadQuietPeriod quiet(clock);
    EXPECT_TRUE(quiet.allows());
    quiet.restart();
    clock.now += 600;
    EXPECT_FALSE(quiet.allows());
    clock.now += 1;
    EXPECT_TRUE(quiet.allows());
}

TEST(UploadAuthToken, IsTheKeyedDigestOfTheSlotUnderTheCacheKey) {
    UploadData upload;
    upload.fileid = "12_1790000400";
    upload.logtime = "1790000400";
    upload.filecrc32 = "0x1a2b3c4d";
    const std::string text = "12+++++12_1790000400+++++1790000400+++++0x1a2b3c4d+++++";
    EXPECT_EQ(UploadAuthTokenText("12", upload), text);
    auto codec = MakeTextCodec();
    ASSERT_TRUE(codec);
    const std::string key = DeploymentSettings{}.cacheKey;
    const Result<std::string> token = UploadAuthToken("12", upload, key, *codec.value());
    ASSERT_TRUE(token);
    EXPECT_EQ(token.value(), test::ReferenceHmacHex(key, text));
}

}  // namespace
}  // namespace tx

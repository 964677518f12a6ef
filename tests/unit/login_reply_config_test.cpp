#include "foundation/login_reply_config.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/recording_logger.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

class LoginReplyConfigTest : public ::testing::Test {
  protected:
    void SetUp() override { config_.open(folder_ / "config.xml", folder_ / "none.xml"); }

    void apply(const std::map<std::string, std::string>& reply) {
        ApplyLoginReplyToConfig(config_, [&](const std::string& name) {
            const auto found = reply.find(name);
            return found == reply.end() ? std::nullopt : std::optional<std::string>(found->second);
        });
    }

    test::TempFolder folder_;
    test::RecordingLogger log_;
    ConfigStore config_{log_};
};

TEST_F(LoginReplyConfigTest, AbsentFieldsWriteOnlyTheAlwaysWrittenDefaults) {
    config_.write(cfg::kTaskRemindOn, "1");
    apply({});
    EXPECT_EQ(config_.read(cfg::kTaskRemindOn), "1") << "left unchanged";
    EXPECT_EQ(config_.read(cfg::kTaskRemindAllowChange), "1");
    EXPECT_EQ(config_.read(cfg::kScreenshotPromptAllowChange), "1");
    EXPECT_EQ(config_.read(cfg::kWebcamAllowChange), "1");
    EXPECT_EQ(config_.read(cfg::kIdleOperationOn), "0");
    EXPECT_EQ(config_.read(cfg::kIdleOperationTimePeriod), "0");
    EXPECT_EQ(config_.read(cfg::kIdleOperationAction), "");
    EXPECT_EQ(config_.read(cfg::kLoggingOn), "");
    EXPECT_EQ(test::ReadWholeFile(folder_ / "config.xml").find("TaskRemind"), std::string::npos)
        << "nothing is saved";
}

TEST_F(LoginReplyConfigTest, PresentFieldsAreWrittenAsNumbers) {
    apply({{"allow_change_task_remind", "0"},
           {"task_remind_flag", "1"},
           {"task_remind_interval", "20"},
           {"screen_prompt_flag", "yes"},
           {"screen_prompt_type", "2"},
           {"screen_prompt_interval", "30"},
           {"logging_flag", "1"},
           {"logging_days_kept", "5"},
           {"webcam_flag", "1"},
           {"allow_change_webcam", "0"},
           {"idle_operation_flag", "1"},
           {"idle_operation_time_period", "600"},
           {"idle_operation_action", "logout"}});
    const std::pair<ConfigKey, const char*> expected[] = {
        {cfg::kTaskRemindAllowChange, "0"},
        {cfg::kTaskRemindOn, "1"},
        {cfg::kTaskRemindInterval, "20"},
        {cfg::kScreenshotPromptOn, "0"},
        {cfg::kScreenshotPromptType, "2"},
        {cfg::kScreenshotPromptInterval, "30"},
        {cfg::kLoggingOn, "1"},
        {cfg::kLoggingDaysKept, "5"},
        {cfg::kWebcamOn, "1"},
        {cfg::kWebcamAllowChange, "0"},
        {cfg::kIdleOperationOn, "1"},
        {cfg::kIdleOperationTimePeriod, "600"},
        {cfg::kIdleOperationAction, "logout"},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(config_.read(key), value) << key.section << "/" << key.key;
    }
}

TEST_F(LoginReplyConfigTest, EmptyFieldsCountAsAbsent) {
    config_.write(cfg::kLoggingDaysKept, "9");
    apply({{"logging_days_kept", ""}, {"allow_change_webcam", ""}});
    EXPECT_EQ(config_.read(cfg::kLoggingDaysKept), "9");
    EXPECT_EQ(config_.read(cfg::kWebcamAllowChange), "1");
}

TEST_F(LoginReplyConfigTest, NewServerHostIsSavedAtOnce) {
    StoreNewServerHost(config_, "");
    EXPECT_EQ(config_.read(cfg::kServerHostName), "");
    StoreNewServerHost(config_, "moved.example");
    EXPECT_NE(test::ReadWholeFile(folder_ / "config.xml").find("HostName=\"moved.example\""),
              std::string::npos);
}

}  // namespace
}  // namespace tx

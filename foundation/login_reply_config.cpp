#include "foundation/login_reply_config.h"

#include "foundation/config_values.h"

namespace tx {
namespace {

// Written whenever the reply is applied; an absent field gives `fallback`.
struct AlwaysWritten {
    const char* field;
    ConfigKey key;
    int fallback;
};

// Written only when the reply carries a non-empty value.
struct WrittenWhenPresent {
    const char* field;
    ConfigKey key;
};

constexpr AlwaysWritten kAlwaysWritten[] = {
    {"allow_change_task_remind", cfg::kTaskRemindAllowChange, 1},
    {"allow_change_screen_prompt", cfg::kScreenshotPromptAllowChange, 1},
    {"allow_change_webcam", cfg::kWebcamAllowChange, 1},
    {"idle_operation_flag", cfg::kIdleOperationOn, 0},
    {"idle_operation_time_period", cfg::kIdleOperationTimePeriod, 0},
};

constexpr WrittenWhenPresent kWrittenWhenPresent[] = {
    {"task_remind_flag", cfg::kTaskRemindOn},
    {"task_remind_interval", cfg::kTaskRemindInterval},
    {"screen_prompt_flag", cfg::kScreenshotPromptOn},
    {"screen_prompt_type", cfg::kScreenshotPromptType},
    {"screen_prompt_interval", cfg::kScreenshotPromptInterval},
    {"logging_flag", cfg::kLoggingOn},
    {"logging_days_kept", cfg::kLoggingDaysKept},
    {"webcam_flag", cfg::kWebcamOn},
};

}  // namespace

void ApplyLoginReplyToConfig(ConfigStore& config, const ReplyField& field) {
    for (const AlwaysWritten& entry : kAlwaysWritten) {
        const std::string value = field(entry.field).value_or(std::string());
        config.writeNumber(entry.key, ParseNumber(value, entry.fallback));
    }
    for (const WrittenWhenPresent& entry : kWrittenWhenPresent) {
        const std::string value = field(entry.field).value_or(std::string());
        if (!value.empty()) {
            config.writeNumber(entry.key, ParseNumber(value, 0));
        }
    }
    config.write(cfg::kIdleOperationAction, field("idle_operation_action").value_or(std::string()));
}

void StoreNewServerHost(ConfigStore& config, const std::string& host) {
    if (host.empty()) {
        return;
    }
    config.write(cfg::kServerHostName, host);
    (void)config.save();
}

}  // namespace tx

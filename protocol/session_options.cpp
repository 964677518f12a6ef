#include "protocol/session_options.h"

#include <charconv>
#include <cstdio>
#include <ctime>
#include <optional>

#include "foundation/ascii_text.h"
#include "foundation/config_values.h"
#include "foundation/form_value.h"
#include "foundation/url_encode.h"
#include "protocol/reply_fields.h"

namespace tx {
namespace {

constexpr int64_t kSecondsPerHour = 3600;
// The dates a four-digit year can write: 0000-01-01 00:00:00 to 9999-12-31 23:59:59 UTC.
constexpr int64_t kFirstDateSecond = -62167219200;
constexpr int64_t kLastDateSecond = 253402300799;

// Reads the fields of one login reply.
class ReplyReader {
  public:
    explicit ReplyReader(std::string_view reply) : reply_(reply) {}

    std::string text(std::string_view name) const { return FindField(reply_, name); }
    int number(std::string_view name, int fallback) const {
        return ParseNumber(text(name), fallback);
    }
    bool yesNo(std::string_view name, bool fallback) const {
        return ParseYesNo(text(name), fallback);
    }
    bool isOne(std::string_view name) const { return text(name) == "1"; }
    // Replaces `value` only when the field is present and not empty.
    void keep(std::string_view name, std::string& value) const {
        if (std::string found = text(name); !found.empty()) {
            value = std::move(found);
        }
    }

  private:
    std::string_view reply_;
};

void ReadSessionIdentity(const ReplyReader& reply, SessionOptions& options) {
    options.debugMode = reply.isOne("debug");
    options.serverTime = ParseNumber64(reply.text("servertime"), 0);
    options.userId = reply.text("userid");
    reply.keep("login", options.loginName);
    options.authMethod = reply.text("auth_method");
    if (options.authMethod.empty()) {
        options.authMethod = "token";
    }
    options.integration = reply.text("integration");
    options.loadBalanceUrl = reply.text("lb_url");
    options.activityTracker = reply.number("use_actwatch", 0) == 1;
    options.uploadTracker = reply.number("use_upwatch", 0) == 1;
}

void ReadSystemMessage(const ReplyReader& reply, std::string_view text, SessionOptions& options) {
    SystemMessage message = ReadSystemMessageOf(text);
    options.sysMessageTitle = std::move(message.title);
    options.sysMessageBody = std::move(message.body);
    options.sysMessageShutdown = message.shutdown;
    options.newHost = reply.text("new_host");
}

void ReadDailyLimit(const ReplyReader& reply, int64_t serverNow, SessionOptions& options) {
    options.dailyLimitMinutes = reply.number("daily_limit_minutes", -1);
    options.dailyLimitTimezone = reply.number("daily_limit_timezone", 0);
    options.todayLoggedMinutes = reply.number("today_logged_minutes", 0);
    options.todayDate = TodayDate(serverNow, options.dailyLimitTimezone);
}

void ReadSlotOptions(const ReplyReader& reply, const TextCodec& codec, SessionOptions& options) {
    options.screenFilter = DecodeFormValue(reply.text("screenfilter"), codec);
    options.appNameFilter = DecodeFormValue(reply.text("appnamefilter"), codec);
    options.cacheTime = reply.number("cachetime", 0);
    options.activityHistoryInterval = reply.number("activityhistoryinterval", 60);
    options.firstSlotProbability = reply.number("firstslotprobability", -1);
    options.captureTimeout = reply.number("capturetimeout", 0);
    options.detectNetworkInterval = reply.number("detectnetworkinterval", 0);
    options.detectNetworkUrl = reply.text("detectnetworkurl1");
    options.testMode = reply.isOne("testmode");
}

void ReadUploadOptions(const ReplyReader& reply, SessionOptions& options) {
    options.directUpload = reply.yesNo("directupload", true);
    options.directUploadVersion = reply.number("directupload_ver", 1);
    options.uploadUseProcess = reply.yesNo("upload_use_process", true);
    options.uploadUrls = ParseUploadUrls(reply.text("uploadurl"), options.uploadUrls);
    options.primaryUploadUrl = options.uploadUrls.empty() ? std::string() : options.uploadUrls[0];
    options.bucketKey = reply.text("bucketKey");
    options.bucketName0 = reply.text("bucketName0");
    options.bucketName1 = reply.text("bucketName1");
    options.bucketName2 = reply.text("bucketName2");
}

void ReadIdleOptions(const ReplyReader& reply, SessionOptions& options) {
    options.idleDetection = reply.yesNo("idle_detection_flag", false);
    options.idleDialogWaitTime = reply.number("idle_dialog_wait_time", 600);
    options.hookVersion = reply.number("hook_ver", 1);
    options.idleDetectionInterval = reply.number("idle_detection_interval", 1800);
    options.idleDetectionCaptcha = reply.yesNo("idle_detection_captcha_flag", true);
    options.imageReduceRatio = ParseDecimal(reply.text("image_reduce_ratio"), 1.0);
    options.idleOperationOn = reply.number("idle_operation_flag", 0);
    options.idleOperationTimePeriod = reply.number("idle_operation_time_period", 0);
    options.idleOperationAction = reply.text("idle_operation_action");
}

}  // namespace

SystemMessage ReadSystemMessageOf(std::string_view reply) {
    const ReplyReader fields(reply);
    return {CURLEncode::UrlDecode(fields.text("sysmessage_title")),
            CURLEncode::UrlDecode(fields.text("sysmessage_body")),
            fields.number("sysmessage_shutdown", 0)};
}

std::vector<std::string> ParseUploadUrls(std::string_view value,
                                         const std::vector<std::string>& previous) {
    if (value.empty() || value == "|") {
        return previous;
    }
    std::string text(Trim(value));
    if (text.empty() || text.back() != '|') {
        text += '|';
    }
    std::vector<std::string> urls;
    size_t start = 0;
    for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        urls.push_back(text.substr(start, bar - start));
        start = bar + 1;
    }
    return urls;
}

std::optional<int64_t> ZoneSeconds(int64_t serverSeconds, int timezoneHours) {
    int64_t moved = 0;
    if (__builtin_add_overflow(serverSeconds, int64_t{timezoneHours} * kSecondsPerHour, &moved)) {
        return std::nullopt;
    }
    return moved;
}

std::string TodayDate(int64_t serverSeconds, int timezoneHours) {
    const std::optional<int64_t> moved = ZoneSeconds(serverSeconds, timezoneHours);
    if (!moved || *moved < kFirstDateSecond || *moved > kLastDateSecond) {
        return {};
    }
    const auto time = static_cast<std::time_t>(*moved);
    std::tm parts{};
    if (gmtime_r(&time, &parts) == nullptr) {
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday);
    return text;
}

double ParseDecimal(std::string_view text, double fallback) {
    const std::string_view trimmed = Trim(text);
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    if (trimmed.empty() || error != std::errc() || end == trimmed.data()) {
        return fallback;
    }
    return value;
}

void ReadSessionOptions(std::string_view reply, const TextCodec& codec, int64_t serverNow,
                        SessionOptions& options) {
    const ReplyReader reader(reply);
    ReadSessionIdentity(reader, options);
    ReadSystemMessage(reader, reply, options);
    ReadDailyLimit(reader, serverNow, options);
    ReadSlotOptions(reader, codec, options);
    ReadUploadOptions(reader, options);
    ReadIdleOptions(reader, options);
}

}  // namespace tx

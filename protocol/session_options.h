#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_codec.h"

namespace tx {

// What a successful login reply sets for the rest of the process (until the next login). Each
// member names its reply field; the initialiser is the value a missing or empty field gives,
// except for the members marked "kept", which a missing or empty field leaves as they were.
struct SessionOptions {
    bool debugMode = false;            // `debug` is "1"
    int64_t serverTime = 0;            // `servertime`
    std::string userId;                // `userid`
    std::string loginName;             // `login`, kept
    std::string authMethod = "token";  // `auth_method`
    std::string integration;           // `integration`
    std::string loadBalanceUrl;        // `lb_url`
    bool activityTracker = false;      // `use_actwatch` is 1
    bool uploadTracker = false;        // `use_upwatch` is 1

    std::string sysMessageTitle;  // `sysmessage_title`, URL-decoded
    std::string sysMessageBody;   // `sysmessage_body`, URL-decoded
    int sysMessageShutdown = 0;   // `sysmessage_shutdown`
    std::string newHost;          // `new_host`

    int dailyLimitMinutes = -1;  // `daily_limit_minutes`; -1: no limit
    int dailyLimitTimezone = 0;  // `daily_limit_timezone`, hours from UTC
    int todayLoggedMinutes = 0;  // `today_logged_minutes`
    // The server's date now, moved by the daily limit time zone: "%04d-%02d-%02d".
    std::string todayDate;

    std::string screenFilter;          // `screenfilter`, form-value decoded
    std::string appNameFilter;         // `appnamefilter`, form-value decoded
    int cacheTime = 0;                 // `cachetime`
    int activityHistoryInterval = 60;  // `activityhistoryinterval`
    int firstSlotProbability = -1;     // `firstslotprobability`
    int captureTimeout = 0;            // `capturetimeout`, seconds
    int detectNetworkInterval = 0;     // `detectnetworkinterval`, seconds; 0: no speed test
    std::string detectNetworkUrl;      // `detectnetworkurl1`
    bool testMode = false;             // `testmode` is "1"

    bool directUpload = true;             // `directupload`
    int directUploadVersion = 1;          // `directupload_ver`
    bool uploadUseProcess = true;         // `upload_use_process`
    std::vector<std::string> uploadUrls;  // `uploadurl`, kept
    std::string primaryUploadUrl;         // the first upload address, empty when there is none
    std::string bucketKey;                // `bucketKey`: a secret, never logged
    std::string bucketName0;              // `bucketName0`
    std::string bucketName1;              // `bucketName1`
    std::string bucketName2;              // `bucketName2`

    bool idleDetection = false;        // `idle_detection_flag`
    int idleDialogWaitTime = 600;      // `idle_dialog_wait_time`, seconds
    int hookVersion = 1;               // `hook_ver`
    int idleDetectionInterval = 1800;  // `idle_detection_interval`, seconds
    bool idleDetectionCaptcha = true;  // `idle_detection_captcha_flag`
    double imageReduceRatio = 1.0;     // `image_reduce_ratio`
    int idleOperationOn = 0;           // `idle_operation_flag`
    int idleOperationTimePeriod = 0;   // `idle_operation_time_period`
    std::string idleOperationAction;   // `idle_operation_action`

    bool loggedIn = false;  // set when the login succeeds
};

// The upload address list of an `uploadurl` value: when the value is neither empty nor just
// "|", the trimmed value (with a final "|" added when missing) gives every piece before each
// "|"; otherwise `previous` stays.
std::vector<std::string> ParseUploadUrls(std::string_view value,
                                         const std::vector<std::string>& previous);

// `serverSeconds` moved by `timezoneHours`; nothing when the sum leaves the 64-bit range (a
// reply's server time or zone can be any number).
std::optional<int64_t> ZoneSeconds(int64_t serverSeconds, int timezoneHours);

// The date of `serverSeconds` moved by `timezoneHours`, taken as UTC: "%04d-%02d-%02d"; empty
// when the moved time is no date of the years 0 to 9999.
std::string TodayDate(int64_t serverSeconds, int timezoneHours);

// A decimal number such as "0.75"; `fallback` when `text` is empty or not a number.
double ParseDecimal(std::string_view text, double fallback);

// The service's system message that a reply with status code "9" carries: its title and body
// URL-decoded, and whether it announces a shutdown (1).
struct SystemMessage {
    std::string title;
    std::string body;
    int shutdown = 0;
};
SystemMessage ReadSystemMessageOf(std::string_view reply);

// Reads every session option of a login reply into `options` (the kept ones only when present).
// `serverNow` is the server time that today's date is taken from.
void ReadSessionOptions(std::string_view reply, const TextCodec& codec, int64_t serverNow,
                        SessionOptions& options);

}  // namespace tx

#pragma once

// Every section and key of "config.xml", with the defaults its readers use when a value is
// missing or empty. Where two readers use different defaults, both are named.

namespace tx {

struct ConfigKey {
    const char* section;
    const char* key;
};

namespace cfg {

// Server locations and transport.
inline constexpr ConfigKey kServerHostName{"Server", "HostName"};
inline constexpr ConfigKey kServerAltHostName{"Server", "AltHostName"};
inline constexpr ConfigKey kServerAltHostName2{"Server", "AltHostName2"};
inline constexpr ConfigKey kServerProtocol{"Server", "Protocol"};
inline constexpr ConfigKey kServerValidateCert{"Server", "ValidateCert"};
// A PEM file of certificate authorities trusted instead of the system's (a private service's
// own authority); empty: the system's.
inline constexpr ConfigKey kServerCaBundle{"Server", "CaBundle"};
// The object storage address the storage helper puts to (a private service's own storage);
// empty: the helper's default, the public storage.
inline constexpr ConfigKey kServerStorageEndpoint{"Server", "StorageEndpoint"};
inline constexpr ConfigKey kHttpVariation{"HTTP", "variation"};

// Branding and integration.
inline constexpr ConfigKey kBrandingProductName{"Branding", "ProductName"};
inline constexpr ConfigKey kBrandingAuth{"Branding", "Auth"};
inline constexpr ConfigKey kIntegrationName{"Integration", "Name"};
inline constexpr const char* kDefaultProductName = "Tembrix Client";

// Login. The two password values are legacy forms, only ever read and then removed.
inline constexpr ConfigKey kLoginUserName{"Login", "UserName"};
inline constexpr ConfigKey kLoginRememberPassword{"Login", "RememberPassword"};
inline constexpr ConfigKey kLoginPassword{"Login", "Password"};
inline constexpr ConfigKey kLoginPassword2{"Login", "Password2"};
inline constexpr bool kDefaultRememberPassword = false;

// Proxy. `On` is read as a number by the transports, so only "1" turns it on there.
inline constexpr ConfigKey kProxyOn{"Proxy", "On"};
inline constexpr ConfigKey kProxyHost{"Proxy", "Host"};
inline constexpr ConfigKey kProxyPort{"Proxy", "Port"};
inline constexpr ConfigKey kProxyUserName{"Proxy", "UserName"};
inline constexpr ConfigKey kProxyPassword{"Proxy", "Password"};
inline constexpr int kDefaultProxyPort = 0;
inline constexpr int kShownProxyPortForZero = 1080;

// Logs.
inline constexpr ConfigKey kLoggingOn{"Logging", "On"};
inline constexpr ConfigKey kLoggingDaysKept{"Logging", "DaysKept"};
inline constexpr ConfigKey kImageLoggingOn{"ImageLogging", "On"};
inline constexpr int kDefaultLoggingOn = 0;
inline constexpr int kDefaultLoggingDaysKept = 10;

// Task reminder.
inline constexpr ConfigKey kTaskRemindAllowChange{"TaskRemind", "AllowChange"};
inline constexpr ConfigKey kTaskRemindOn{"TaskRemind", "On"};
inline constexpr ConfigKey kTaskRemindInterval{"TaskRemind", "Interval"};
inline constexpr bool kDefaultTaskRemindAllowChange = true;
inline constexpr bool kDefaultTaskRemindOnAtSessionStart = false;
inline constexpr bool kDefaultTaskRemindOnInTaskDialog = true;
inline constexpr int kDefaultTaskRemindIntervalAtSessionStart = 0;
inline constexpr int kDefaultTaskRemindIntervalInTaskDialog = 15;
inline constexpr int kShownTaskRemindIntervalForZero = 30;

// Screenshot notification.
inline constexpr ConfigKey kScreenshotPromptAllowChange{"ScreenshotPrompt", "AllowChange"};
inline constexpr ConfigKey kScreenshotPromptOn{"ScreenshotPrompt", "On"};
inline constexpr ConfigKey kScreenshotPromptType{"ScreenshotPrompt", "PromptType"};
inline constexpr ConfigKey kScreenshotPromptInterval{"ScreenshotPrompt", "Interval"};
inline constexpr bool kDefaultScreenshotPromptAllowChange = true;
inline constexpr bool kDefaultScreenshotPromptOn = true;
inline constexpr int kDefaultScreenshotPromptType = 0;
inline constexpr int kDefaultScreenshotPromptInterval = 15;
inline constexpr ConfigKey kPlaySoundOn{"PlaySound", "On"};
inline constexpr bool kDefaultPlaySoundOn = false;

// Webcam.
inline constexpr ConfigKey kWebcamOn{"Webcam", "On"};
inline constexpr ConfigKey kWebcamAllowChange{"Webcam", "AllowChange"};
inline constexpr ConfigKey kWebcamMethod{"Webcam", "Method"};
inline constexpr ConfigKey kWebcamSleep{"Webcam", "Sleep"};
inline constexpr bool kDefaultWebcamOn = false;
inline constexpr bool kDefaultWebcamAllowChange = true;
inline constexpr int kDefaultWebcamMethod = 4;
inline constexpr int kDefaultWebcamSleepMs = 3000;

// Screenshot capture.
inline constexpr ConfigKey kScreenshotCaptureMethod{"ScreenshotCapture", "Method"};
inline constexpr int kDefaultScreenshotCaptureMethod = 1;

// Suspend reminder.
inline constexpr ConfigKey kSuspendRemindOn{"SuspendRemind", "On"};
inline constexpr ConfigKey kSuspendRemindInterval{"SuspendRemind", "Interval"};
inline constexpr bool kDefaultSuspendRemindOnInSuspendDialog = true;
inline constexpr bool kDefaultSuspendRemindOnInReminder = false;
inline constexpr int kDefaultSuspendRemindIntervalInSuspendDialog = 10;
inline constexpr int kDefaultSuspendRemindIntervalInReminder = 0;

// Time widget.
inline constexpr ConfigKey kTimeReportAutoRefresh{"TimeReport", "AutoRefresh"};
inline constexpr ConfigKey kTimeReportAlwaysOnTop{"TimeReport", "AlwaysOnTop"};
inline constexpr ConfigKey kTimeReportPosition{"TimeReport", "Position"};
inline constexpr ConfigKey kTimeReportDisplayOption{"TimeReport", "DisplayOption"};
inline constexpr ConfigKey kTimeWidgetOn{"TimeWidget", "On"};
inline constexpr bool kDefaultTimeReportAutoRefresh = true;
inline constexpr bool kDefaultTimeReportAlwaysOnTop = true;
inline constexpr int kDefaultTimeReportPosition = 1;
inline constexpr int kDefaultTimeReportDisplayOption = 1;
inline constexpr int kDefaultTimeWidgetOn = 0;

// Default project.
inline constexpr ConfigKey kDefaultProjectOn{"DefaultProject", "On"};
inline constexpr ConfigKey kDefaultProjectId{"DefaultProject", "ID"};
inline constexpr bool kDefaultDefaultProjectOn = false;

// Worker trackers, uploads, session kind, integration fetch.
inline constexpr ConfigKey kExternalTrackerThreshold{"ExternalTracker", "Threshold"};
inline constexpr int kDefaultExternalTrackerThreshold = 3;
inline constexpr ConfigKey kUploadUsePutUrl{"Upload", "UsePutURL"};
inline constexpr ConfigKey kSessionSimple{"Session", "Simple"};
inline constexpr bool kDefaultSessionSimple = false;
inline constexpr ConfigKey kThirdPartyFetch{"ThirdParty", "Fetch"};
inline constexpr bool kDefaultThirdPartyFetch = true;

// Copies of the idle operation options received at login; written, never read back.
inline constexpr ConfigKey kIdleOperationOn{"IdleOperation", "On"};
inline constexpr ConfigKey kIdleOperationTimePeriod{"IdleOperation", "TimePeriod"};
inline constexpr ConfigKey kIdleOperationAction{"IdleOperation", "Action"};

}  // namespace cfg
}  // namespace tx

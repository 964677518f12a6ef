#include "protocol/login_request.h"

#include <optional>
#include <utility>

#include "foundation/config_values.h"
#include "protocol/client_version.h"
#include "protocol/login_body.h"
#include "protocol/login_messages.h"
#include "protocol/login_token.h"
#include "protocol/redaction.h"
#include "protocol/reply_fields.h"
#include "protocol/scramble_request.h"
#include "protocol/session_option_processor.h"
#include "protocol/session_signing_key.h"
#include "protocol/upgrade_check.h"
#include "protocol/wininet_post.h"

namespace tx {
namespace {

constexpr std::string_view kLogin = "Login";
constexpr std::string_view kLoginBracketed = "[Login]";
constexpr std::string_view kLogIn = "[LogIn]";
constexpr std::string_view kLoginReturn = "Login Return";

// The service's reasons that mean it is busy, for a refusal with status "0".
bool IsBusyReason(int reason) {
    return reason == 500001 || reason == 500002 || reason == 500003;
}

constexpr int kAddressNotAllowedReason = 500002;

const char* TrueFalse(bool value) {
    return value ? "True" : "False";
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

std::string InvalidStatusLine(const HttpResult& result) {
    return "Receive **Invalid Status** (HttpStatus=" + std::to_string(result.httpStatus) +
           " LastError=" + std::to_string(result.errorCode) + ")";
}

// "1" when `Upload`/`UsePutURL` is empty or "1".
bool UsesPutUrl(const ConfigStore& config) {
    const std::string value = config.read(cfg::kUploadUsePutUrl);
    return value.empty() || value == "1";
}

LoginOutcome ResultOnly(int result) {
    LoginOutcome outcome;
    outcome.result = result;
    return outcome;
}

std::optional<std::string> KnownText(std::string text) {
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

}  // namespace

LoginRequest::LoginRequest(LoginServices services) : services_(std::move(services)) {}

void LoginRequest::setCredentials(std::string userName, std::string password) {
    userName_ = std::move(userName);
    password_ = std::move(password);
}

void LoginRequest::setCertificateCheck(bool validate) {
    target_.validateCertificate = validate;
}

void LoginRequest::clearSystemMessage() {
    options_.sysMessageTitle.clear();
    options_.sysMessageBody.clear();
    options_.sysMessageShutdown = 0;
    options_.newHost.clear();
}

void LoginRequest::failed(std::string_view reason) {
    services_.log.main(kLogIn,
                       "logged in unsuccessfully" +
                           (reason.empty() ? std::string() : " (" + std::string(reason) + ")"));
}

LoginOutcome LoginRequest::LogIn(const std::string& address, HttpVariation variation) {
    Logger& log = services_.log;
    offered_.reset();
    log.trace(kLogin, "ServerURL=" + address);
    target_.address = address;
    const Result<std::string> password =
        PasswordForDigest(password_, services_.config.read(cfg::kBrandingAuth), services_.codec);
    if (!password) {
        failed(password.message());
        return LoginOutcome{};
    }
    Attempt attempt{address, variation, *password,
                    services_.config.readYesNo(cfg::kSessionSimple, cfg::kDefaultSessionSimple)};

    LoginBodyValues values;
    values.userName = userName_;
    values.myTime = services_.session.MyTime();
    values.usePutUrl = UsesPutUrl(services_.config);
    const Result<std::string> token = LoginToken(services_.deployment, values.myTime, userName_,
                                                 attempt.password, services_.codec);
    if (!token) {
        failed(token.message());
        return LoginOutcome{};
    }
    values.token = *token;
    values.hostName = KnownText(services_.system.hostName());
    values.osDescription = services_.system.osDescription();
    values.simpleSession = attempt.simpleSession;

    const std::string body = BuildLoginBody(values);
    log.trace(kLogin, "PostData=" + RedactSecrets(body));
    std::string scrambled;
    ScrambleRequest(services_.codec.narrow(body), scrambled);
    const std::optional<std::string> reply = post(attempt, scrambled);
    if (!reply) {
        return LoginOutcome{};
    }
    return readReply(attempt, *reply);
}

LoginOutcome LoginRequest::acceptOffer() {
    std::optional<Offered> offered = std::exchange(offered_, std::nullopt);
    if (!offered) {
        return LoginOutcome{};
    }
    return ResultOnly(accept(offered->attempt, offered->reply));
}

std::optional<std::string> LoginRequest::post(const Attempt& attempt,
                                              const std::string& narrowBody) {
    return attempt.variation == HttpVariation::WinInet ? postWithWinInet(attempt, narrowBody)
                                                       : postWithWinHttp(attempt, narrowBody);
}

std::optional<std::string> LoginRequest::postWithWinInet(const Attempt& attempt,
                                                         const std::string& narrowBody) {
    HttpResult result =
        PostWithWinInet(services_.transports.winInet, services_.log, {kLogin, false},
                        attempt.address, narrowBody, target_.validateCertificate);
    if (result.ok) {
        return std::move(result.reply);
    }
    failed({});
    services_.operations.addUserOperation("login", "Wininet Failed (" + Flag(result.ok) + "," +
                                                       std::to_string(result.errorCode) + ") (" +
                                                       attempt.address + ")");
    return std::nullopt;
}

std::optional<std::string> LoginRequest::postWithWinHttp(const Attempt& attempt,
                                                         const std::string& narrowBody) {
    HttpRequestOptions options;
    options.validateCertificate = target_.validateCertificate;
    HttpResult result = services_.transports.winHttp.post(attempt.address, narrowBody, options);
    services_.log.trace(kLogin, "After httpClient.SendHttpRequest, status=" + Flag(result.ok));
    if (result.ok) {
        return std::move(result.reply);
    }
    const std::string line = InvalidStatusLine(result);
    services_.log.main(kLoginBracketed, line);
    services_.log.trace(kLoginBracketed, line);
    failed({});
    services_.operations.addUserOperation("login", "Winhttp Failed (" + Flag(result.ok) + "," +
                                                       std::to_string(result.errorCode) + ")(" +
                                                       attempt.address + ")");
    return std::nullopt;
}

LoginOutcome LoginRequest::readReply(const Attempt& attempt, const std::string& reply) {
    Logger& log = services_.log;
    if (services_.setDebugMode) {
        services_.setDebugMode(FindField(reply, "debug") == "1");
    }
    log.debugTrace(kLogin, "Server Returns: " + RedactSecrets(reply));
    const std::string status = FindField(reply, "statuscode");
    services_.operations.addUserOperation(
        "login", "URL=" + attempt.address + ", v=" + HttpVariationName(attempt.variation) +
                     ", status=" + status);
    if (status.empty()) {
        log.trace(kLogin, "No status code returned, wrong reply format.");
        return LoginOutcome{};
    }
    const int64_t serverTime = ParseNumber64(FindField(reply, "servertime"), 0);
    services_.serverClock.NS_SetServerReferenceTime(serverTime);
    log.trace(kLogin, "time-init (s:" + std::to_string(serverTime) +
                          "|c:" + std::to_string(services_.localClock.wallSeconds()) + ")");
    if (status == "0" || status == "7") {
        return refuse(reply, status == "7");
    }
    if (std::optional<UpgradeOffer> offer = UpgradeOfferOf(reply)) {
        // The forced upgrade ends the login; the optional one waits for the person's answer.
        if (!offer->forced) {
            offered_ = Offered{attempt, reply};
        }
        LoginOutcome outcome = ResultOnly(kRefused);
        outcome.upgrade = std::move(offer);
        return outcome;
    }
    return ResultOnly(accept(attempt, reply));
}

LoginOutcome LoginRequest::refuse(std::string_view reply, bool addressOrClock) {
    const int reason = ParseNumber(FindField(reply, "reason"), 0);
    LoginOutcome outcome = ResultOnly(kRefused);
    if (addressOrClock) {
        outcome.message =
            LoginMessage{reason == kAddressNotAllowedReason ? login_text::kAddressNotAllowed
                                                            : login_text::kClockTooFarOff,
                         services_.productName + login_text::kFatalErrorCaption};
        outcome.quit = true;
        return outcome;
    }
    services_.log.main(kLogIn, "Logged in unsuccessfully");
    outcome.message =
        LoginMessage{IsBusyReason(reason) ? login_text::kServerBusy : login_text::kWrongCredentials,
                     login_text::kLoginTitle};
    return outcome;
}

int LoginRequest::accept(const Attempt& attempt, const std::string& reply) {
    Logger& log = services_.log;
    SessionOptions next = options_;
    // The reply's `login` replaces the typed name only when it is there.
    next.loginName = userName_;
    ReadSessionOptions(reply, services_.codec, services_.serverClock.serverNow(), next);
    const std::string sessionKeyField = FindField(reply, "sessionkey");
    const Result<std::string> signingKey =
        DeriveSessionSigningKey(services_.deployment,
                                {SessionKeyFromField(sessionKeyField), next.authMethod,
                                 attempt.simpleSession, userName_, attempt.password},
                                services_.codec);
    if (!signingKey) {
        failed(signingKey.message());
        return kNoUsableReply;
    }

    ProcessSessionOptions(reply, services_.config, log);
    if (services_.setLoginName) {
        services_.setLoginName(next.loginName);
    }
    log.main(kLogIn, "Logged in successfully");
    services_.operations.addUserOperation(
        "start", std::string("Login successfully (version ") + kClientBuild + ")");
    const PingServer ping = [this](const std::string& dispatcher) {
        return services_.ping && services_.ping(dispatcher);
    };
    ProcessLoadBalanceURL(next.loadBalanceUrl, target_.address, ping, services_.operations, log);
    logTrackerFlags(next);
    log.main(kLogIn, "Integration Type = " + next.integration);
    services_.session.set(next.userId, sessionKeyField, *signingKey);
    if (services_.takeProjectList) {
        services_.takeProjectList(reply);
    }
    logReplyOptions(next, attempt.variation);
    const std::string version =
        std::string("Version ") + kClientVersion + ", Build " + kClientBuild;
    log.trace("CLIENT INFO", version);
    log.main("CLIENT INFO", version);
    next.loggedIn = true;
    options_ = std::move(next);
    target_.variation = attempt.variation;
    return kLoggedIn;
}

void LoginRequest::logTrackerFlags(const SessionOptions& options) {
    const std::string actwatch = TrueFalse(options.activityTracker);
    const std::string upwatch = TrueFalse(options.uploadTracker);
    services_.operations.addUserOperation(
        "start", "(From server)ATracker: " + actwatch + ", UTracker: " + upwatch);
    services_.log.trace(
        kLogIn, "Get flags from server (actwatch: " + actwatch + ", upwatch: " + upwatch + ")");
}

void LoginRequest::logReplyOptions(const SessionOptions& options, HttpVariation variation) {
    Logger& log = services_.log;
    log.trace("DailyLimitInfo",
              "todayDate=" + options.todayDate +
                  ", dailyLimitMinutes=" + std::to_string(options.dailyLimitMinutes) +
                  ", dailyLimitTimezone=" + std::to_string(options.dailyLimitTimezone) +
                  ", todayLoggedMinutes=" + std::to_string(options.todayLoggedMinutes));
    if (options.todayDate.empty()) {
        log.trace("DailyLimitInfo", "The server time (" + std::to_string(options.serverTime) +
                                        ") has no date: the daily limit is not checked");
    }
    if (options.activityHistoryInterval != 60) {
        log.trace(kLoginReturn,
                  "Activity History Interval=" + std::to_string(options.activityHistoryInterval));
    }
    log.trace(kLoginReturn,
              "FirstSlotProbability=" + std::to_string(options.firstSlotProbability) +
                  " DetectNetworkSpeedInterval=" + std::to_string(options.detectNetworkInterval) +
                  " CaptureTimeout=" + std::to_string(options.captureTimeout));
    services_.operations.addUserOperation(
        "start", "DirectUpload=" + Flag(options.directUpload) +
                     " DirectUpload_Version=" + std::to_string(options.directUploadVersion) +
                     " UseProcess=" + Flag(options.uploadUseProcess));
    std::string urls = " Upload URLs=> ";
    for (const std::string& url : options.uploadUrls) {
        urls += RedactSecrets(url) + ", ";
    }
    log.trace(kLoginReturn, urls);
    const std::string variationLine = std::string("HTTP variation=") + HttpVariationName(variation);
    log.trace("Configuration", variationLine);
    log.main("Configuration", variationLine);
    log.debugTrace(kLoginReturn, "Bucket Information (" + options.bucketName0 + ", " +
                                     options.bucketName1 + ", " + options.bucketName2 + ")");
}

}  // namespace tx

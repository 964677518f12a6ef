#include "engine/client_assembly.h"

#include <ctime>

#include "capture/current_paths.h"
#include "capture/screenshot_taker.h"
#include "capture/webcam.h"
#include "engine/auxiliary_screenshots.h"
#include "engine/capture_log_times.h"
#include "engine/client_session_lifecycle.h"
#include "engine/ctray.h"
#include "engine/screenshot_slot_capturer.h"
#include "engine/session_ui.h"
#include "engine/thread_task_runner.h"
#include "engine/tray_session_link.h"
#include "engine/work_then_step.h"
#include "foundation/ascii_text.h"
#include "foundation/config_keys.h"
#include "foundation/data_folders.h"
#include "foundation/log_file_names.h"
#include "foundation/login_info.h"
#include "platform/file_io.h"
#include "protocol/logout_request.h"
#include "protocol/network_detection_thread.h"
#include "protocol/network_speed_test.h"
#include "protocol/project_list.h"
#include "protocol/proxy_settings.h"
#include "protocol/reply_fields.h"
#include "protocol/server_ping.h"
#include "queue/auxiliary_capture_record.h"
#include "queue/logout_histories.h"
#include "queue/request_cache_session.h"
#include "queue/screen_record_builder.h"

namespace tx {
namespace {

// The PEM file of certificate authorities that replaces the system's; empty: the system's.
std::string CaBundleOf(const ConfigStore& config) {
    return config.read(cfg::kServerCaBundle);
}

std::string RuntimeFolderOf(const Folders& folders, const std::string& dataFolder) {
    return folders.runtime().value_or(dataFolder);
}

}  // namespace

// The parts that exist while logged in.
class ClientAssembly::Session {
  public:
    explicit Session(ClientAssembly& c)
        : ping(c.services(), c.p_.serverClock),
          network(
              c.sender_, c.session_, c.p_.serverClock,
              [&c] {
                  return DoDetectNetworkSpeed(
                      c.runner_, {c.paths_.dataFolder, c.options_.detectNetworkUrl}, c.logs_);
              },
              [&c] { return c.login_.target(); }, c.logs_),
          webcam(WebcamSetup{c.runner_, c.logs_, c.operations_, c.config_, *c.codec_, c.p_.clock,
                             c.st_.applicationFolder, c.paths_.imageFolder, c.paths_.dataFolder,
                             c.st_.osVersion, c.options_.captureTimeout}),
          taker(ScreenshotSetup{c.config_, c.logs_, c.runner_, c.operations_, webcam,
                                c.p_.serverClock, c.p_.clock, currentPaths, c.desktop_.screenSource,
                                c.st_.applicationFolder, c.paths_.imageFolder,
                                c.options_.captureTimeout}),
          capturer(taker, c.paths_.imageFolder, c.options_.imageReduceRatio, c.logs_),
          records(ScreenRecordBuilderParts{c.paths_.requestCacheFolder, c.p_.deployment.cacheKey,
                                           c.loggedIn_, c.loggedIn_, c.activities_, c.operations_,
                                           c.auxiliaryHistory_, c.p_.serverClock, *c.codec_,
                                           SystemFileIo(), c.logs_}),
          auxiliaryRecorder(AuxiliaryCaptureParts{c.paths_.requestCacheFolder, c.auxiliaryHistory_,
                                                  c.p_.serverClock, SystemFileIo(), c.logs_}),
          auxiliary(
              AuxiliaryScreenshotParts{auxiliaryRecorder, logTimes, c.images_, c.p_.serverClock,
                                       [this](int64_t t, const ScreenshotProjectOptions& project) {
                                           return taker.DoTakeScreenshot(t, project);
                                       },
                                       tasks, c.logs_}),
          lifecycle(ClientSessionParts{
              c.trackers_, c.workerInput_, c.libraryInput_, c.watcherInput_, c.cacheSender_,
              network, c.cache_, c.paths_.dataFolder, c.options_, c.history_, c.projects_,
              SystemFileIo(), c.logs_, [&c] { c.logs_.PurgeOldMainLogs(); },
              [&c] { c.sendLogout(); },
              [&c] {
                  ReadyRequestCache(c.cache_, {c.p_.deployment.cacheKey, *c.codec_},
                                    c.paths_.imageFolder, SystemFileIo(), c.logs_);
              }}),
          tray(TrayParts{
              c.front_.loop, c.front_.ui, c.logs_, c.p_.serverClock,
              [this, &c] {
                  const RequestTarget target = c.login_.target();
                  int error = 0;
                  return ping.doSyncTimeFromServer(target.address,
                                                   target.variation == HttpVariation::WinInet,
                                                   target.validateCertificate, error);
              },
              c.p_.clock, c.operations_, c.config_, c.options_, c.projects_, lifecycle,
              TraySlotParts{tasks, capturer, c.images_, records, c.desktop_.foreground,
                            c.desktop_.screensaver, c.random_, auxiliary, c.loggedIn_, logTimes},
              TrayActivityParts{c.activities_, c.history_, c.st_.server.pages.addOfflineTime,
                                [&c] { return c.webPageToken(); }},
              c.st_.settings.productName}),
          link(tray, c.front_.loop, c.logs_) {}

    ~Session() { tasks.joinAll(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ServerPing ping;
    NetworkDetectionThread network;
    CurrentPaths currentPaths;
    Webcam webcam;
    ScreenshotTaker taker;
    ScreenshotSlotCapturer capturer;
    ScreenRecordBuilder records;
    AuxiliaryCaptureRecorder auxiliaryRecorder;
    ThreadTaskRunner tasks;
    CaptureLogTimes logTimes;
    AuxiliaryScreenshots auxiliary;
    ClientSessionLifecycle lifecycle;
    CTray tray;
    TraySessionLink link;
};

ClientAssembly::ClientAssembly(ClientProcess process, ClientDesktop desktop,
                               ClientFrontEnd frontEnd)
    : p_(std::move(process)),
      desktop_(std::move(desktop)),
      front_(std::move(frontEnd)),
      st_(p_.state),
      logs_(*st_.logs),
      config_(*st_.config),
      paths_(st_.folders.paths),
      codec_(MakeTextCodec().value()),
      winInet_(*codec_, logs_, RedactSecrets, CaBundleOf(config_)),
      winHttp_(
          *codec_, [this] { return gSetWinHttpClientProxy(config_, p_.secrets, logs_); },
          CaBundleOf(config_)),
      session_(p_.serverClock, *codec_),
      sender_(Transports{winInet_, winHttp_}, session_, *codec_, logs_),
      operations_(p_.serverClock),
      history_(paths_.activityHistoryFile, logs_),
      cache_(paths_.requestCacheFolder, SystemFileIo(), logs_),
      images_(paths_.imageFolder, SystemFileIo()),
      processLog_(logs_),
      runner_(processLog_),
      channel_(RuntimeFolderOf(p_.folders, paths_.dataFolder)),
      trackers_(WorkerTrackerParts{
          runner_, channel_, operations_, logs_, st_.applicationFolder,
          config_.readNumber(cfg::kExternalTrackerThreshold, cfg::kDefaultExternalTrackerThreshold),
          [this] {
              if (running_) {
                  running_->lifecycle.DoInstallActivityWatcher();
              }
          }}),
      loggedIn_(loggedInParts()),
      selector_(logs_),
      quiet_(p_.serverClock),
      inProcess_(CaBundleOf(config_)),
      worker_(UploadWorkerFolder(p_.folders), loggedIn_, trackers_, SystemFileIo(), logs_),
      uploader_(ImageUploaderParts{
          loggedIn_, selector_, quiet_, uploadAddresses_, runner_, inProcess_, worker_, images_,
          operations_, p_.clock, p_.serverClock, SystemFileIo(), logs_, *codec_,
          p_.deployment.cacheKey, st_.applicationFolder, paths_.imageFolder, paths_.dataFolder}),
      cacheSender_(CacheSenderParts{cache_, services(), p_.deployment.cacheKey, loggedIn_,
                                    projects_, uploadAddresses_, operations_, uploader_, images_},
                   senderSleep_),
      workerInput_(trackers_),
      libraryInput_(JoinPath(st_.applicationFolder, LibraryInputMeter::kFileName), logs_,
                    [this](const MessageBox& box) { front_.ui.showMessageBox(box, {}); }),
      watcherInput_(desktop_.watcher),
      login_(loginServices([this](std::string_view reply) {
          projects_.replaceList(ParseProjectList(FindField(reply, "project"),
                                                 FindField(reply, "project_now_allowed"), *codec_));
      })),
      relogin_(loginServices([](std::string_view) {})) {}

ClientAssembly::~ClientAssembly() {
    cacheSender_.stop();
    running_.reset();
}

LoggedInSessionParts ClientAssembly::loggedInParts() {
    return LoggedInSessionParts{
        services(),
        history_,
        projects_,
        logs_,
        config_,
        p_.clock,
        [this] { cacheSender_.wakeUp(); },
        [this](std::string_view reply) {
            if (running_) {
                running_->link.showSystemMessage(reply);
            }
        },
        [this](int code, const std::string& message, bool refresh) {
            if (running_) {
                running_->link.applicationException(code, message, refresh);
            }
        },
        paths_.imageFolder,
        paths_.dataFolder,
        [this] {
            const std::time_t now = static_cast<std::time_t>(p_.clock.wallSeconds());
            std::tm local{};
            localtime_r(&now, &local);
            return paths_.dataFolder + "/" + TraceFileName(TraceFile::ScreenRecord, local);
        },
        [this] { return trackers_.inUse(WorkerKind::Upload); },
        [this] { front_.loop.post([this] { logInAgain(); }); }};
}

SessionServices ClientAssembly::services() {
    return SessionServices{Transports{winInet_, winHttp_}, session_, *codec_, logs_};
}

LoginServices ClientAssembly::loginServices(ProjectListIntake takeProjectList) {
    return LoginServices{config_,
                         Transports{winInet_, winHttp_},
                         session_,
                         p_.serverClock,
                         p_.clock,
                         *codec_,
                         p_.system,
                         logs_,
                         operations_,
                         p_.deployment,
                         st_.settings.productName,
                         [this](const std::string& address) {
                             int error = 0;
                             return ServerPing(services(), p_.serverClock)
                                 .doPingServer(address, true, true, false, error);
                         },
                         [this](bool on) { logs_.setDebugMode(on); },
                         std::move(takeProjectList),
                         [this](const std::string& name) { logs_.setLoginName(name); }};
}

ProjectRequestContext ClientAssembly::projectRequests() {
    return ProjectRequestContext{
        sender_, session_, [this] { return login_.target(); }, config_, *codec_, logs_, projects_};
}

Result<WebPageToken> ClientAssembly::webPageToken() {
    const std::string name =
        options_.loginName.empty() ? config_.read(cfg::kLoginUserName) : options_.loginName;
    return MakeWebPageToken(p_.clock.wallSeconds(), p_.deployment.loginMarker, name,
                            session_.snapshot()->signingKey, *codec_);
}

Result<std::string> ClientAssembly::webPageAddress(WebPage page,
                                                   const WebPageParameters& parameters) {
    const std::string userId = loggedIn_.loggedInUserId();
    if (userId.empty()) {
        return Error{"not logged in"};
    }
    Result<WebPageToken> token = webPageToken();
    if (!token) {
        return token.error();
    }
    return WebPageAddress(st_.server.pages, page, userId, parameters, token.value());
}

void ClientAssembly::loggedIn(const std::string& userName, const std::string& password) {
    userName_ = std::string(Trim(userName));
    password_ = password;
    applyLogin(login_.options());
    if (!running_) {
        running_ = std::make_unique<Session>(*this);
    }
}

// The worker switches, the upload way with clean failure counters and the upload addresses
// come from every login; the record and sender values too.
void ClientAssembly::applyLogin(const SessionOptions& options) {
    options_ = options;
    loggedIn_.loggedIn(options_, session_.sessionKey(), login_.target());
    trackers_.setInUse(WorkerKind::Activity, options_.activityTracker);
    trackers_.setInUse(WorkerKind::Upload, options_.uploadTracker);
    applyUploadWays(options_);
}

void ClientAssembly::applyUploadWays(const SessionOptions& options) {
    selector_.setMethod(options.directUpload ? UploadMethod::Direct : UploadMethod::Indirect);
    uploadAddresses_.set(options.uploadUrls, options.primaryUploadUrl);
}

void ClientAssembly::logInAgain() {
    if (!running_ || reloginRunning_ || reloginRefused_ || loggedIn_.loggedInUserId().empty()) {
        return;
    }
    reloginRunning_ = true;
    logs_.main("[LogInAgain]", "The service no longer knows the session: logging in again");
    front_.ui.showStatusNotice("The service ended the session: logging in again",
                               kNoticeKindDefault);
    const RequestTarget target = login_.target();
    RunWorkThenStep(
        running_->tasks, front_.loop,
        [this, target] {
            const LoginInfo remembered = ReadLoginInfo(config_, p_.secrets, logs_);
            const bool fromSecrets = remembered.rememberPassword && !remembered.password.empty();
            const std::string& password = fromSecrets ? remembered.password : password_;
            if (password.empty()) {
                return LoginOutcome{LoginRequest::kRefused,
                                    LoginMessage{"No password is at hand", "", true},
                                    {},
                                    false};
            }
            relogin_.setCredentials(userName_, password);
            relogin_.setCertificateCheck(target.validateCertificate);
            return relogin_.LogIn(target.address, target.variation);
        },
        [this](const LoginOutcome& outcome) { loggedInAgain(outcome); });
}

// Only the values the sender and uploads use change: the session controller keeps the options
// of the login it started with.
void ClientAssembly::loggedInAgain(const LoginOutcome& outcome) {
    reloginRunning_ = false;
    if (outcome.result == LoginRequest::kLoggedIn) {
        const SessionOptions& options = relogin_.options();
        loggedIn_.loggedIn(options, session_.sessionKey(), login_.target());
        applyUploadWays(options);
        logs_.main("[LogInAgain]", "Logged in again; the queued records are sent");
        cacheSender_.wakeUp();
        return;
    }
    const std::string why = outcome.message ? outcome.message->text : "the service did not answer";
    logs_.main("[LogInAgain]", "Not logged in again: " + why);
    if (outcome.result == LoginRequest::kRefused) {
        reloginRefused_ = true;
        front_.ui.showStatusNotice("The service ended the session and the new login failed: " +
                                       why + ". Log in again; the logged time is kept until then.",
                                   kNoticeKindDefault);
    }
}

CTray* ClientAssembly::tray() {
    return running_ ? &running_->tray : nullptr;
}

TraySessionLink* ClientAssembly::link() {
    return running_ ? &running_->link : nullptr;
}

void ClientAssembly::sendLogout() {
    const LogoutHistories histories =
        DetachLogoutHistories(activities_, operations_, options_.activityHistoryInterval);
    const bool accepted = gDoLogout(services(), login_.target(), histories);
    loggedIn_.loggedOut();
    if (front_.loggedOut) {
        front_.loggedOut(accepted);
    }
}

void ClientAssembly::finish() {
    if (running_) {
        running_->tasks.joinAll();
    }
    cacheSender_.stop();
}

}  // namespace tx

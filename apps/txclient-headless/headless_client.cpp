#include "apps/txclient-headless/headless_client.h"

#include <algorithm>

#include "capture/current_paths.h"
#include "capture/screenshot_taker.h"
#include "capture/webcam.h"
#include "engine/auxiliary_screenshots.h"
#include "engine/client_session_lifecycle.h"
#include "engine/ctray.h"
#include "engine/login_flow.h"
#include "engine/project_request_steps.h"
#include "engine/screenshot_slot_capturer.h"
#include "engine/tray_session_link.h"
#include "foundation/config_keys.h"
#include "foundation/data_folders.h"
#include "foundation/log_file_names.h"
#include "foundation/login_info.h"
#include "platform/file_io.h"
#include "protocol/deployment_settings.h"
#include "protocol/logout_request.h"
#include "protocol/network_detection_thread.h"
#include "protocol/network_speed_test.h"
#include "protocol/project_list.h"
#include "protocol/project_request_context.h"
#include "protocol/proxy_settings.h"
#include "protocol/reply_fields.h"
#include "protocol/server_ping.h"
#include "protocol/task_list_request.h"
#include "protocol/web_page_token.h"
#include "queue/auxiliary_capture_record.h"
#include "queue/logout_histories.h"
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

// The position of the entry whose id or name is `wanted`.
template <class List>
std::optional<size_t> FindByIdOrName(const List& list, const std::string& wanted) {
    for (size_t at = 0; at < list.size(); ++at) {
        if (list[at].id == wanted) {
            return at;
        }
    }
    for (size_t at = 0; at < list.size(); ++at) {
        if (list[at].name == wanted) {
            return at;
        }
    }
    return std::nullopt;
}

}  // namespace

// The parts that exist while logged in.
class HeadlessClient::Session {
  public:
    Session(HeadlessClient& c)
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
          records(ScreenRecordBuilderParts{c.paths_.requestCacheFolder,
                                           DeploymentSettings{}.cacheKey, c.loggedIn_, c.loggedIn_,
                                           c.activities_, c.operations_, c.auxiliaryHistory_,
                                           c.p_.serverClock, *c.codec_, SystemFileIo(), c.logs_}),
          auxiliaryRecorder(AuxiliaryCaptureParts{c.paths_.requestCacheFolder, c.auxiliaryHistory_,
                                                  c.p_.serverClock, SystemFileIo(), c.logs_}),
          auxiliary(
              AuxiliaryScreenshotParts{auxiliaryRecorder, logTimes, c.images_, c.p_.serverClock,
                                       [this](int64_t t, const ScreenshotProjectOptions& project) {
                                           return taker.DoTakeScreenshot(t, project);
                                       },
                                       tasks, c.logs_}),
          lifecycle(
              ClientSessionParts{c.trackers_, c.workerInput_, c.libraryInput_, c.watcherInput_,
                                 c.cacheSender_, network, c.cache_, c.paths_.dataFolder, c.options_,
                                 c.history_, c.projects_, SystemFileIo(), c.logs_,
                                 [&c] { c.logs_.PurgeOldMainLogs(); }, [&c] { c.sendLogout(); }}),
          tray(TrayParts{
              c.loop_, c.ui_, c.logs_, c.p_.serverClock,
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
          link(tray, c.loop_, c.logs_) {}

    ~Session() { tasks.joinAll(); }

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

HeadlessClient::HeadlessClient(HeadlessProcess process, HeadlessDesktop desktop)
    : p_(process),
      desktop_(std::move(desktop)),
      st_(process.state),
      logs_(*st_.logs),
      config_(*st_.config),
      paths_(st_.folders.paths),
      codec_(MakeTextCodec().value()),
      ui_(process.console, [this] { loop_.quit(); }),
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
      loggedIn_(LoggedInSessionParts{
          services(), history_, projects_, logs_, config_, p_.clock,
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
          paths_.imageFolder, paths_.dataFolder,
          [this] {
              const std::time_t now = static_cast<std::time_t>(p_.clock.wallSeconds());
              std::tm local{};
              localtime_r(&now, &local);
              return paths_.dataFolder + "/" + TraceFileName(TraceFile::ScreenRecord, local);
          }}),
      selector_(logs_),
      quiet_(p_.serverClock),
      inProcess_(CaBundleOf(config_)),
      worker_(UploadWorkerFolder(p_.folders), loggedIn_, trackers_, SystemFileIo(), logs_),
      uploader_(ImageUploaderParts{loggedIn_, selector_, quiet_, uploadAddresses_, runner_,
                                   inProcess_, worker_, images_, operations_, p_.clock,
                                   p_.serverClock, SystemFileIo(), logs_, *codec_,
                                   DeploymentSettings{}.cacheKey, st_.applicationFolder,
                                   paths_.imageFolder, paths_.dataFolder}),
      cacheSender_(CacheSenderParts{cache_, services(), DeploymentSettings{}.cacheKey, loggedIn_,
                                    projects_, uploadAddresses_, operations_, uploader_, images_},
                   senderSleep_),
      workerInput_(trackers_),
      libraryInput_(JoinPath(st_.applicationFolder, LibraryInputMeter::kFileName), logs_,
                    [this](const MessageBox& box) { ui_.showMessageBox(box, {}); }),
      watcherInput_(desktop_.watcher),
      login_(loginServices()) {}

HeadlessClient::~HeadlessClient() {
    cacheSender_.stop();
    running_.reset();
}

SessionServices HeadlessClient::services() {
    return SessionServices{Transports{winInet_, winHttp_}, session_, *codec_, logs_};
}

LoginServices HeadlessClient::loginServices() {
    return LoginServices{
        config_,
        Transports{winInet_, winHttp_},
        session_,
        p_.serverClock,
        p_.clock,
        *codec_,
        p_.system,
        logs_,
        operations_,
        DeploymentSettings{},
        st_.settings.productName,
        [this](const std::string& address) {
            int error = 0;
            return ServerPing(services(), p_.serverClock)
                .doPingServer(address, true, true, false, error);
        },
        [this](bool on) { logs_.setDebugMode(on); },
        [this](std::string_view reply) {
            projects_.replaceList(ParseProjectList(
                FindField(reply, "project"), FindField(reply, "project_now_allowed"), *codec_));
        },
        [this](const std::string& name) { logs_.setLoginName(name); }};
}

Result<WebPageToken> HeadlessClient::webPageToken() {
    const std::string name =
        options_.loginName.empty() ? config_.read(cfg::kLoginUserName) : options_.loginName;
    return MakeWebPageToken(p_.clock.wallSeconds(), DeploymentSettings{}.loginMarker, name,
                            session_.snapshot()->signingKey, *codec_);
}

bool HeadlessClient::start(const HeadlessOptions& options,
                           const std::optional<std::string>& password) {
    const LoginInfo remembered = ReadLoginInfo(config_, p_.secrets, logs_);
    LoginDialogFields fields{options.userName.empty() ? remembered.userName : options.userName,
                             password.value_or(remembered.password), remembered.rememberPassword};
    if (fields.password.empty()) {
        p_.console.say(
            "login: no password; give it with --password-stdin or remember it in the "
            "Secret Service");
        return false;
    }
    const std::optional<LoginButtonOutcome> outcome = logIn(fields);
    if (outcome != LoginButtonOutcome::SessionStarted) {
        p_.console.say("login: not logged in");
        return false;
    }
    options_ = login_.options();
    loggedIn_.loggedIn(options_, session_.sessionKey(), login_.target());
    p_.console.say("login: logged in as " + fields.userName);
    running_ = std::make_unique<Session>(*this);
    if (!chooseProjectAndTask(options)) {
        sendLogout();
        return false;
    }
    loop_.post([this] {
        CTray& tray = running_->tray;
        tray.loggedIn();
        tray.projectConfirmed();
        tray.RecordActivityHandler(1);
    });
    return true;
}

// The login button's step on the loop and its network work on a thread of its own; the loop
// runs until the step has ended (or the program was asked to end: no outcome). The session
// starts after the step, from start().
std::optional<LoginButtonOutcome> HeadlessClient::logIn(const LoginDialogFields& fields) {
    const BuiltInServers servers;
    ThreadTaskRunner loginTasks;
    LoginFlow flow(LoginFlowParts{config_,
                                  p_.secrets,
                                  servers,
                                  logs_,
                                  operations_,
                                  ui_,
                                  loginDialog_,
                                  login_,
                                  loginTasks,
                                  loop_,
                                  st_.settings.productName,
                                  [this] { return projects_.hasActiveProject(); },
                                  {},
                                  {}});
    std::optional<LoginButtonOutcome> outcome;
    loop_.post([this, &flow, &fields, &outcome] {
        flow.OnLoginButton(fields, [this, &outcome](LoginButtonOutcome ended) {
            outcome = ended;
            loop_.quit();
        });
    });
    loop_.run();
    loginTasks.joinAll();
    return outcome;
}

bool HeadlessClient::chooseProjectAndTask(const HeadlessOptions& options) {
    const ProjectList list = projects_.projects();
    const std::optional<size_t> index = FindByIdOrName(list, options.project);
    if (!index || !list[*index].active) {
        p_.console.say("project: no active project \"" + options.project + "\"");
        return false;
    }
    projects_.setProjectBeingEdited(index);
    const ProjectRequestContext context{
        sender_, session_, [this] { return login_.target(); }, config_, *codec_, logs_, projects_};
    // Before the session's loop runs: the request on this thread, then what it found shown on
    // the console, whose boxes answer at once.
    const TaskListOutcome tasks = GetActivity(context, *index);
    FinishProjectRequest(tasks, ui_, running_->link, {});
    if (!tasks.ok) {
        p_.console.say("task: the task list of \"" + list[*index].name + "\" could not be read");
        return false;
    }
    const std::optional<ProjectRecord> project = projects_.project(*index);
    std::optional<size_t> task;
    if (project && !project->tasks.empty()) {
        task = options.task.empty() ? std::optional<size_t>(0)
                                    : FindByIdOrName(project->tasks, options.task);
    }
    if (!task || !projects_.confirmTask(*task, "")) {
        p_.console.say("task: no task \"" + options.task + "\" in \"" + list[*index].name + "\"");
        return false;
    }
    p_.console.say("session: logging time to \"" + project->name + "\" / \"" +
                   project->tasks[*task].name + "\"");
    return true;
}

void HeadlessClient::sendLogout() {
    const LogoutHistories histories =
        DetachLogoutHistories(activities_, operations_, options_.activityHistoryInterval);
    const bool accepted = gDoLogout(services(), login_.target(), histories);
    loggedIn_.loggedOut();
    p_.console.say(accepted ? "logout: done" : "logout: the service did not answer");
}

void HeadlessClient::run() {
    loop_.run();
    if (running_) {
        running_->tasks.joinAll();
    }
    cacheSender_.stop();
}

void HeadlessClient::command(const ConsoleCommand& command) {
    loop_.post([this, command] { runCommand(command); });
}

void HeadlessClient::logOut() {
    loop_.post([this] {
        if (running_) {
            running_->tray.OnLogout();
        } else {
            loop_.quit();
        }
    });
}

void HeadlessClient::runCommand(const ConsoleCommand& command) {
    if (!running_) {
        return;
    }
    CTray& tray = running_->tray;
    using Kind = ConsoleCommand::Kind;
    switch (command.kind) {
        case Kind::Suspend:
            if (!tray.suspended()) {
                tray.DoSuspend(command.minutes, true);
            }
            break;
        case Kind::Resume:
            if (tray.suspended()) {
                tray.resumeCommand();
            }
            break;
        case Kind::Status:
            printStatus();
            break;
        case Kind::Logout:
            tray.OnLogout();
            break;
        case Kind::Confirm:
            tray.confirmIdleCheck(command.text);
            break;
        case Kind::Yes:
        case Kind::No:
            if (!ui_.answerQuestion(command.kind == Kind::Yes)) {
                p_.console.say("nothing to answer");
            }
            break;
        case Kind::Unknown:
            p_.console.say(
                "unknown command; type one of: suspend [MINUTES], resume, status, "
                "confirm [CODE], yes, no, logout");
            break;
    }
}

void HeadlessClient::printStatus() {
    const CTray& tray = running_->tray;
    const std::optional<ProjectRecord> project = projects_.currentProject();
    const std::optional<TaskRecord> task = projects_.currentTask();
    p_.console.say(std::string("status: ") + (tray.suspended() ? "suspended" : "logging") +
                   (project ? " project \"" + project->name + "\"" : std::string()) +
                   (task ? " task \"" + task->name + "\"" : std::string()) + ", " +
                   std::to_string(loggedIn_.slotsLogged()) + " slots logged, " +
                   std::to_string(cache_.count(options_.userId)) + " requests waiting");
}

}  // namespace tx

#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/activity_history_document.h"
#include "engine/library_input_meter.h"
#include "engine/logged_in_session.h"
#include "engine/server_clock.h"
#include "engine/slot_image_files.h"
#include "engine/watcher_input_meter.h"
#include "engine/worker_input_meter.h"
#include "foundation/client_startup.h"
#include "foundation/random_code.h"
#include "foundation/trace_process_log.h"
#include "platform/linux/posix_process_runner.h"
#include "platform/linux/unix_socket_worker_channel.h"
#include "platform/screen_source.h"
#include "platform/secret_store.h"
#include "protocol/deployment_settings.h"
#include "protocol/login_request.h"
#include "protocol/project_request_context.h"
#include "protocol/project_state.h"
#include "protocol/request_sender.h"
#include "protocol/session_options.h"
#include "protocol/session_values.h"
#include "protocol/web_page_links.h"
#include "protocol/web_page_token.h"
#include "protocol/winhttp_transport.h"
#include "protocol/wininet_transport.h"
#include "queue/activity_list.h"
#include "queue/auxiliary_history.h"
#include "queue/cache_sender.h"
#include "queue/form_upload_in_process_uploads.h"
#include "queue/image_uploader.h"
#include "queue/request_cache.h"
#include "queue/upload_addresses.h"
#include "queue/upload_failover_manager.h"
#include "queue/upload_quiet_period.h"
#include "queue/upload_worker_file.h"
#include "queue/user_operation_history.h"
#include "queue/worker_trackers.h"

namespace tx {

class CTray;
class EventLoop;
class ForegroundWindow;
class InputWatcher;
class ScreensaverState;
class SessionUi;
class TraySessionLink;

// What the process has before the client is assembled.
struct ClientProcess {
    ClientState& state;
    const Clock& clock;
    ServerClock& serverClock;
    const SystemInfo& system;
    SecretStore& secrets;
    const Folders& folders;
    // The keys and markers this deployment shares with its service.
    DeploymentSettings deployment;
};

// What the desktop gives the session: the window in front, the screensaver, the screens and
// the in-process input watcher.
struct ClientDesktop {
    ForegroundWindow& foreground;
    ScreensaverState& screensaver;
    std::function<std::unique_ptr<ScreenSource>()> screenSource;
    InputWatcher& watcher;
};

// What differs between the clients: the loop the session runs on and what it shows.
struct ClientFrontEnd {
    EventLoop& loop;
    SessionUi& ui;
    // After the logout request of a session that ended: whether the service took it.
    std::function<void(bool accepted)> loggedOut;
};

// The whole client below its windows, the same for every front end: the transports and the
// login, the project list, the histories, the request cache and its sender, the image uploads
// and the worker trackers for the life of the process; and, once a login succeeded, the capture,
// the session controller and its link. A login's options are put in force everywhere they
// matter in one step (loggedIn).
class ClientAssembly {
  public:
    ClientAssembly(ClientProcess process, ClientDesktop desktop, ClientFrontEnd frontEnd);
    ~ClientAssembly();
    ClientAssembly(const ClientAssembly&) = delete;
    ClientAssembly& operator=(const ClientAssembly&) = delete;

    // The login's own parts, for the login dialog's flow.
    LoginRequest& login() { return login_; }
    UserOperationHistory& operations() { return operations_; }
    ProjectState& projects() { return projects_; }
    // The project and task requests of the dialogs.
    ProjectRequestContext projectRequests();

    // The login with `userName` and `password` succeeded: puts its options in force and
    // assembles the session. The password is held in memory for a new login when the service
    // ends the session (unless the Secret Service remembers one then).
    void loggedIn(const std::string& userName, const std::string& password);
    // Puts `options` in force for the upload machinery, the worker trackers and the values the
    // record builder and the sender read. loggedIn() does it with the login's options.
    void applyLogin(const SessionOptions& options);

    // The running session; null before the first login.
    CTray* tray();
    TraySessionLink* link();
    const SessionOptions& options() const { return options_; }
    int slotsLogged() const { return loggedIn_.slotsLogged(); }
    std::size_t queuedRequests() { return cache_.count(options_.userId); }

    // The address of the service's web `page` for the logged-in user, with a fresh token; an
    // error before the first login or when no token can be made.
    Result<std::string> webPageAddress(WebPage page, const WebPageParameters& parameters);

    // Sends the logout request with the session's histories; nothing is sent after it until the
    // next login. The session's own logout calls it too.
    void sendLogout();
    // Waits for the session's workers and stops the cache sender; the process ends next.
    void finish();

    // What is in force.
    const WorkerTrackers& trackers() const { return trackers_; }
    UploadFailoverManager& uploadSelector() { return selector_; }
    const UploadAddresses& uploadAddresses() const { return uploadAddresses_; }
    const LoggedInSession& session() const { return loggedIn_; }

  private:
    class Session;

    SessionServices services();
    LoginServices loginServices(ProjectListIntake takeProjectList);
    void applyUploadWays(const SessionOptions& options);
    // The service refused a record for a session it does not know: log in again, quietly, with
    // the same name and password; the sender goes on once it succeeded.
    void logInAgain();
    void loggedInAgain(const LoginOutcome& outcome);
    Result<WebPageToken> webPageToken();
    LoggedInSessionParts loggedInParts();

    ClientProcess p_;
    ClientDesktop desktop_;
    ClientFrontEnd front_;
    ClientState& st_;
    DiagnosticLogs& logs_;
    ConfigStore& config_;
    const DataFolderPaths& paths_;
    std::unique_ptr<TextCodec> codec_;
    WinInetTransport winInet_;
    WinHttpTransport winHttp_;
    SessionValues session_;
    RequestSender sender_;
    RandomSource random_;
    ProjectState projects_;
    UserOperationHistory operations_;
    ActivityList activities_;
    AuxiliaryHistory auxiliaryHistory_;
    ActivityHistoryDocument history_;
    RequestCache cache_;
    SlotImageFiles images_;
    TraceProcessLog processLog_;
    PosixProcessRunner runner_;
    UnixSocketWorkerChannel channel_;
    WorkerTrackers trackers_;
    LoggedInSession loggedIn_;
    UploadFailoverManager selector_;
    UploadQuietPeriod quiet_;
    UploadAddresses uploadAddresses_;
    FormUploadInProcessUploads inProcess_;
    UploadWorkerClient worker_;
    ImageUploader uploader_;
    ConditionSleep senderSleep_;
    CacheSender cacheSender_;
    WorkerInputMeter workerInput_;
    LibraryInputMeter libraryInput_;
    WatcherInputMeter watcherInput_;
    LoginRequest login_;
    // The new login after the service ended the session: it leaves the project list alone.
    LoginRequest relogin_;
    std::string userName_;
    std::string password_;
    bool reloginRunning_ = false;
    // A new login was refused: the person must log in again themselves.
    bool reloginRefused_ = false;
    SessionOptions options_;
    // What exists once logged in: the capture, the session controller and its link.
    std::unique_ptr<Session> running_;
};

}  // namespace tx

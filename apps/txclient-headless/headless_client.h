#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "apps/txclient-headless/console_lines.h"
#include "apps/txclient-headless/console_login_dialog.h"
#include "apps/txclient-headless/console_session_ui.h"
#include "apps/txclient-headless/headless_options.h"
#include "engine/activity_history_document.h"
#include "engine/library_input_meter.h"
#include "engine/logged_in_session.h"
#include "engine/login_flow.h"
#include "engine/realtime_event_loop.h"
#include "engine/server_clock.h"
#include "engine/slot_image_files.h"
#include "engine/thread_task_runner.h"
#include "engine/watcher_input_meter.h"
#include "engine/worker_input_meter.h"
#include "foundation/client_startup.h"
#include "foundation/random_code.h"
#include "foundation/trace_process_log.h"
#include "platform/linux/posix_process_runner.h"
#include "platform/linux/unix_socket_worker_channel.h"
#include "platform/screen_source.h"
#include "platform/secret_store.h"
#include "protocol/login_request.h"
#include "protocol/project_state.h"
#include "protocol/request_sender.h"
#include "protocol/session_values.h"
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
#include "queue/user_operation_history.h"
#include "queue/worker_trackers.h"

namespace tx {

class ForegroundWindow;
class InputWatcher;
class ScreensaverState;

// What the desktop gives the session: the window in front, the screensaver, the screens and
// the in-process input watcher.
struct HeadlessDesktop {
    ForegroundWindow& foreground;
    ScreensaverState& screensaver;
    std::function<std::unique_ptr<ScreenSource>()> screenSource;
    InputWatcher& watcher;
};

// What the process has before the client is assembled.
struct HeadlessProcess {
    ClientState& state;
    const Clock& clock;
    ServerClock& serverClock;
    const SystemInfo& system;
    SecretStore& secrets;
    const Folders& folders;
    ConsoleLines& console;
};

// The desktop client without windows: the same login, session controller, record builder,
// cache sender and uploads, on a real-time loop, speaking through console lines.
class HeadlessClient {
  public:
    HeadlessClient(HeadlessProcess process, HeadlessDesktop desktop);
    ~HeadlessClient();
    HeadlessClient(const HeadlessClient&) = delete;
    HeadlessClient& operator=(const HeadlessClient&) = delete;

    // Logs in with `password` (none: the one remembered in the Secret Service), chooses the
    // project and task of `options` and starts the session; false (told on the console) when
    // any step fails.
    bool start(const HeadlessOptions& options, const std::optional<std::string>& password);
    // Runs the session until it ends.
    void run();
    // A console command; runs on the loop. Callable from any thread.
    void command(const ConsoleCommand& command);
    // Logs out and ends (SIGINT, SIGTERM, end of input). Callable from any thread.
    void logOut();

  private:
    class Session;

    SessionServices services();
    LoginServices loginServices();
    Result<WebPageToken> webPageToken();
    std::optional<LoginButtonOutcome> logIn(const LoginDialogFields& fields);
    bool chooseProjectAndTask(const HeadlessOptions& options);
    void sendLogout();
    void runCommand(const ConsoleCommand& command);
    void printStatus();

    HeadlessProcess p_;
    HeadlessDesktop desktop_;
    ClientState& st_;
    DiagnosticLogs& logs_;
    ConfigStore& config_;
    const DataFolderPaths& paths_;
    std::unique_ptr<TextCodec> codec_;
    ConsoleLoginDialog loginDialog_;
    RealtimeEventLoop loop_;
    ConsoleSessionUi ui_;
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
    SessionOptions options_;
    // What exists once logged in: the capture, the session controller and its link.
    std::unique_ptr<Session> running_;
};

}  // namespace tx

#pragma once

#include <optional>
#include <string>

#include "apps/txclient-headless/console_lines.h"
#include "apps/txclient-headless/console_login_dialog.h"
#include "apps/txclient-headless/console_session_ui.h"
#include "apps/txclient-headless/headless_options.h"
#include "engine/client_assembly.h"
#include "engine/login_flow.h"
#include "engine/realtime_event_loop.h"

namespace tx {

// The desktop client without windows: the client's assembly on a real-time loop, speaking
// through console lines.
class HeadlessClient {
  public:
    HeadlessClient(ClientProcess process, ClientDesktop desktop, ConsoleLines& console);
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
    std::optional<LoginButtonOutcome> logIn(const LoginDialogFields& fields);
    bool chooseProjectAndTask(const HeadlessOptions& options);
    void runCommand(const ConsoleCommand& command);
    void resume(CTray& tray);
    void printStatus();

    ClientState& st_;
    SecretStore& secrets_;
    ConsoleLines& console_;
    ConsoleLoginDialog loginDialog_;
    RealtimeEventLoop loop_;
    ConsoleSessionUi ui_;
    ClientAssembly client_;
};

}  // namespace tx

#pragma once

#include <string>

namespace tx {

class ClientAssembly;
class EventLoop;
class SecretStore;
class SessionUi;
class TaskRunner;
struct ClientState;

// What every window of the client works with. Windows run on the GUI thread; their requests go to
// `tasks` and come back to `loop` (no window waits for the network).
struct UiContext {
    EventLoop& loop;
    // The configuration, the logs, the server settings and the start-up settings (product and
    // integration names, the time widget switch).
    ClientState& state;
    SecretStore& secrets;
    // The client below its windows: the login, the project list, the session once logged in.
    ClientAssembly& client;
    TaskRunner& tasks;
    // What the session shows, routed to the windows (message boxes included).
    SessionUi& ui;
};

}  // namespace tx

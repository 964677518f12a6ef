#pragma once

namespace tx {

class ClientAssembly;

// What the tray reads of the running session. Before the first login nothing is suspended or
// ending.
struct TraySessionFacts {
    bool suspended = false;
    bool resumeAllowed = false;
    bool terminating = false;
};

TraySessionFacts ReadTraySession(ClientAssembly& client);

// What the tray's commands ask of the running session; nothing happens before the first login.
void SuspendSession(ClientAssembly& client, int reminderMinutes);
void ResumeSession(ClientAssembly& client);
void LogOutSession(ClientAssembly& client);
// Opens the task dialog for the project being edited, reloading its task list.
void OpenSessionTaskDialog(ClientAssembly& client);

}  // namespace tx

#include "ui/model/tray_session.h"

#include "engine/client_assembly.h"
#include "engine/ctray.h"

namespace tx {

TraySessionFacts ReadTraySession(ClientAssembly& client) {
    const CTray* tray = client.tray();
    if (tray == nullptr) {
        return {};
    }
    return TraySessionFacts{tray->suspended(), tray->resumeAllowed(), tray->terminating()};
}

void SuspendSession(ClientAssembly& client, int reminderMinutes) {
    if (CTray* tray = client.tray()) {
        tray->DoSuspend(reminderMinutes, true);
    }
}

void ResumeSession(ClientAssembly& client) {
    if (CTray* tray = client.tray()) {
        tray->resumeCommand();
    }
}

void LogOutSession(ClientAssembly& client) {
    if (CTray* tray = client.tray()) {
        tray->OnLogout();
    }
}

void OpenSessionTaskDialog(ClientAssembly& client) {
    if (CTray* tray = client.tray()) {
        tray->ShowRecordActivityDlg(true);
    }
}

}  // namespace tx

#include "engine/tray_session_link.h"

#include "engine/ctray.h"
#include "engine/event_loop.h"
#include "foundation/logger.h"
#include "protocol/session_options.h"

namespace tx {

void TraySessionLink::handleSystemMessage(const std::string& reply) {
    loop_.post([this, message = ReadSystemMessageOf(reply)] {
        tray_.handleSystemMessage(message.title, message.body, message.shutdown);
    });
}

void TraySessionLink::projectDeleted() {
    loop_.post([this] { tray_.projectDeleted(); });
}

void TraySessionLink::removedFromProject() {
    loop_.post([this] { tray_.removedFromProject(); });
}

void TraySessionLink::storeAppException(int code, const std::string& message) {
    tray_.storeAppException(code, message);
}

void TraySessionLink::applicationException(int code, const std::string& message,
                                           bool needRefreshTasks) {
    log_.debugTrace("HandleAppException", "Suspend client program");
    loop_.post([this] {
        if (!tray_.suspended()) {
            tray_.DoSuspend(-1, false);
        }
        tray_.rememberExceptionProject();
    });
    tray_.TurnOnAppException(code, message, needRefreshTasks);
}

}  // namespace tx

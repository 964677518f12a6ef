#pragma once

#include <string>
#include <string_view>

#include "protocol/project_session_hooks.h"

namespace tx {

class CTray;
class EventLoop;
class Logger;

// Hands what the requests and the cache sender find out about the session to the session
// controller. They may run on any thread: an application exception is stored at once (the
// session acts on it at its next interval end); everything else runs on the session's loop.
class TraySessionLink final : public ProjectSessionHooks {
  public:
    TraySessionLink(CTray& tray, EventLoop& loop, Logger& log)
        : tray_(tray), loop_(loop), log_(log) {}

    void handleSystemMessage(const std::string& reply) override;
    void projectDeleted() override;
    void removedFromProject() override;
    void storeAppException(int code, const std::string& message) override;

    // The cache sender's record was accepted with an application exception: the client is
    // suspended and the exception turned on with the service's task refresh flag.
    void applicationException(int code, const std::string& message, bool needRefreshTasks);
    // A reply of the cache sender with status code "9".
    void showSystemMessage(std::string_view reply) { handleSystemMessage(std::string(reply)); }

  private:
    CTray& tray_;
    EventLoop& loop_;
    Logger& log_;
};

}  // namespace tx

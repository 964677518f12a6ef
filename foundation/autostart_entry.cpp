#include "foundation/autostart_entry.h"

namespace tx {

void RunApplicationOnStartup(Autostart& autostart, Logger& log, const std::string& path,
                             const std::string& valueName) {
    constexpr const char* kLogName = "RunApplicationOnStartup";
    if (const Status opened = autostart.open(); !opened) {
        log.trace(kLogName, "Failed to read registry key for auto-start.");
        log.trace(kLogName, opened.message());
        return;
    }
    const Status removed = autostart.remove(valueName);
    if (path.empty()) {
        if (!removed) {
            log.trace(kLogName, "Cannot remove registry key for auto-start (status=" +
                                    std::to_string(removed.error().code) + ")");
        }
        return;
    }
    if (const Status added = autostart.add(valueName, path); !added) {
        log.trace(kLogName, "Cannot modify registry key for auto-start (status=" +
                                std::to_string(added.error().code) + ")");
    }
}

}  // namespace tx

#include "engine/suspension_marker.h"

#include <string>

namespace tx {

namespace {
constexpr const char* kSuspended = "==Client Suspended==";
}  // namespace

ActivityRecord SuspensionMarker(int64_t serverTime, int interval) {
    ActivityRecord record;
    record.timestamp = std::to_string(serverTime);
    record.keystrokes = "0";
    record.mouseClicks = "0";
    record.appName = kSuspended;
    record.appPath = kSuspended;
    record.interval = interval;
    return record;
}

void AppendSuspensionMarker(ActivityList& list, int64_t serverTime, int interval) {
    list.resetPreviousWindow();
    list.append(SuspensionMarker(serverTime, interval));
}

}  // namespace tx

#include "engine/suspension_marker.h"

#include <string>

namespace tx {

namespace {
constexpr const char* kSuspended = "==Client Suspended==";
}  // namespace

ActivityRecord SuspensionMarker(int64_t serverTime, int interval) {
    return ActivityRecord{
        std::to_string(serverTime), "0", "0", kSuspended, kSuspended, interval, ""};
}

void AppendSuspensionMarker(ActivityList& list, int64_t serverTime, int interval) {
    list.appendNamed(SuspensionMarker(serverTime, interval),
                     [](ActivityRecord&, PreviousWindow& previous) {
                         previous = {};
                         return true;
                     });
}

}  // namespace tx

#include "engine/idle_suspension_reminder.h"

namespace tx {

void IdleSuspensionReminder::noteIdleSuspension() {
    suspendedByIdleOperation_ = true;
    reminderPending_ = true;
}

void IdleSuspensionReminder::noteResume() {
    suspendedByIdleOperation_ = false;
    reminderPending_ = true;
}

bool IdleSuspensionReminder::checkOnInput(int64_t now) {
    if (firstActivityWhileSuspended_ == 0) {
        firstActivityWhileSuspended_ = now;
    }
    if (now - firstActivityWhileSuspended_ <= kQuietSeconds || !suspendedByIdleOperation_ ||
        !reminderPending_) {
        return false;
    }
    reminderPending_ = false;
    return true;
}

}  // namespace tx

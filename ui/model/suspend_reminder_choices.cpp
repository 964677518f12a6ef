#include "ui/model/suspend_reminder_choices.h"

namespace tx {

size_t SuspendReminderChoiceIndex(int storedMinutes) {
    for (size_t at = 0; at < kSuspendReminderChoices.size(); ++at) {
        if (kSuspendReminderChoices[at] == storedMinutes) {
            return at;
        }
    }
    return 0;
}

SuspendDialogOpening SuspendDialogOpens(bool storedOn, int storedMinutes) {
    return SuspendDialogOpening{storedOn, SuspendReminderChoiceIndex(storedMinutes)};
}

int SuspendReminderMinutes(bool remind, size_t choice) {
    if (!remind || choice >= kSuspendReminderChoices.size()) {
        return -1;
    }
    return kSuspendReminderChoices[choice];
}

}  // namespace tx

#pragma once

#include <array>
#include <cstddef>

namespace tx {

// The reminder minutes the suspend windows offer, in this order, shown as "%i".
inline constexpr std::array<int, 7> kSuspendReminderChoices = {10, 15, 20, 30, 40, 50, 60};

// The position of `storedMinutes` among the choices; the first (10) for any other value,
// the -1 an unticked reminder leaves included.
size_t SuspendReminderChoiceIndex(int storedMinutes);

// How the suspend dialog opens: the box as SuspendRemind/On says, the stored interval's choice.
struct SuspendDialogOpening {
    bool remind = true;
    size_t choice = 0;
    friend bool operator==(const SuspendDialogOpening&, const SuspendDialogOpening&) = default;
};

SuspendDialogOpening SuspendDialogOpens(bool storedOn, int storedMinutes);

// The minutes OK suspends with: the chosen minutes, or -1 (no reminder) when the box is unticked.
int SuspendReminderMinutes(bool remind, size_t choice);

}  // namespace tx

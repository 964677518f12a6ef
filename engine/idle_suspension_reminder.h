#pragma once

#include <cstdint>

namespace tx {

// What the session remembers of a suspension made by the idle operation, and the reminder that
// may follow it once the user is back.
//
// The first activity while suspended is noted once per run of the program and never cleared, so
// after the first suspension a later one reminds at the first input that is more than 120
// seconds after that first noted activity.
class IdleSuspensionReminder {
  public:
    // The idle operation has suspended the client: the suspension is its own and the reminder is
    // pending.
    void noteIdleSuspension();
    // The client is resumed: the suspension is over and the next idle suspension may remind again.
    void noteResume();

    // The check on an activity tick with input while suspended. True when the suspend reminder
    // message must be posted now; the reminder is then no longer pending.
    bool checkOnInput(int64_t now);

    bool suspendedByIdleOperation() const { return suspendedByIdleOperation_; }
    bool reminderPending() const { return reminderPending_; }
    // 0 until activity is first seen while suspended.
    int64_t firstActivityWhileSuspended() const { return firstActivityWhileSuspended_; }

  private:
    static constexpr int64_t kQuietSeconds = 120;

    bool suspendedByIdleOperation_ = false;
    bool reminderPending_ = true;
    int64_t firstActivityWhileSuspended_ = 0;
};

}  // namespace tx

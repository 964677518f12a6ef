#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/idle_suspension_reminder.h"
#include "foundation/logger.h"
#include "foundation/user_operation_sink.h"
#include "protocol/session_options.h"

namespace tx {

// What the idle operation did on an activity tick.
enum class IdleOperationAction {
    None,     // nothing was due, or the service named an action this client does not know
    Suspend,  // the client was suspended: show the notice
    Logout,   // the caller logs the client out (the program ends)
};

// The status kind the inactivity notice is shown with.
inline constexpr int kInactivityNoticeKind = 10;

struct IdleOperationOutcome {
    IdleOperationAction action = IdleOperationAction::None;
    // With Suspend: "<product> is suspended due to inactivity.", for the status window.
    std::string notice;
};

// The idle operation: after `idle_operation_time_period` minutes without keyboard and mouse input
// the client suspends itself or logs out, as the service's `idle_operation_action` says. It acts
// only while the client is not suspended, so after suspending it stays quiet until a resume.
class IdleOperationCheck {
  public:
    IdleOperationCheck(IdleSuspensionReminder& reminder, UserOperationSink& operations, Logger& log,
                       std::string productName);

    // The check on an activity tick without input. `suspend` suspends the client without a notice
    // and without a reminder; it runs before the suspension is noted on the reminder and traced.
    // A period of 0 or less turns the operation off; that is traced once in the life of this
    // object (one per login).
    IdleOperationOutcome onTickWithoutInput(const SessionOptions& options, bool suspended,
                                            int64_t now, int64_t lastActivity,
                                            const std::function<void()>& suspend);

  private:
    bool turnedOff(const SessionOptions& options);

    IdleSuspensionReminder& reminder_;
    UserOperationSink& operations_;
    Logger& log_;
    std::string productName_;
    bool offTraced_ = false;
};

}  // namespace tx

#include "engine/idle_operation.h"

#include <utility>

namespace tx {
namespace {

constexpr const char* kFunction = "OnTimer(ID_TIMER_ACTIVITYHISTORY)";

}  // namespace

IdleOperationCheck::IdleOperationCheck(IdleSuspensionReminder& reminder,
                                       UserOperationSink& operations, Logger& log,
                                       std::string productName)
    : reminder_(reminder),
      operations_(operations),
      log_(log),
      productName_(std::move(productName)) {}

bool IdleOperationCheck::turnedOff(const SessionOptions& options) {
    if (options.idleOperationOn == 0) {
        return true;
    }
    if (options.idleOperationTimePeriod > 0) {
        return false;
    }
    if (!offTraced_) {
        offTraced_ = true;
        log_.trace(kFunction, "[IDLE_OPERATION] idle time period (" +
                                  std::to_string(options.idleOperationTimePeriod) +
                                  " mins) is 0 or less: the idle operation is off");
    }
    return true;
}

IdleOperationOutcome IdleOperationCheck::onTickWithoutInput(const SessionOptions& options,
                                                            bool suspended, int64_t now,
                                                            int64_t lastActivity,
                                                            const std::function<void()>& suspend) {
    if (suspended || turnedOff(options)) {
        return {};
    }
    const int period = options.idleOperationTimePeriod;
    if (now <= lastActivity || now - lastActivity <= int64_t{period} * 60) {
        return {};
    }
    const std::string& action = options.idleOperationAction;
    log_.trace(kFunction, "[IDLE_TIME_REACHED] idle time (" + std::to_string(period) +
                              " mins) has been reached and action (" + action +
                              ") needs to be taken");
    operations_.addUserOperation("idle_time",
                                 "Idle time (" + std::to_string(period) + " mins) reached");
    if (action == "suspend") {
        suspend();
        reminder_.noteIdleSuspension();
        log_.trace(kFunction, "[IDLE_TIME_REACHED] Suspend Client");
        return {IdleOperationAction::Suspend, productName_ + " is suspended due to inactivity."};
    }
    if (action == "logout") {
        log_.trace(kFunction, "[IDLE_TIME_REACHED] Invoking gDoLogout");
        return {IdleOperationAction::Logout, {}};
    }
    return {};
}

}  // namespace tx

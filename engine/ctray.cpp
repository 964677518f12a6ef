#include "engine/ctray.h"

#include <chrono>
#include <ctime>

#include "engine/activity_history_document.h"
#include "engine/input_meter.h"
#include "engine/server_clock.h"
#include "engine/session_lifecycle.h"
#include "engine/session_ui.h"
#include "foundation/config_keys.h"
#include "foundation/config_store.h"
#include "foundation/local_time.h"
#include "foundation/logger.h"
#include "platform/clock.h"
#include "protocol/project_state.h"
#include "protocol/session_options.h"
#include "queue/user_operation_history.h"

namespace tx {

namespace {

constexpr std::chrono::milliseconds kActivityTick{15000};
constexpr std::chrono::milliseconds kPostScreenshotPoll{1000};
constexpr const char* kGeneralException = "General Exception has occurred.";

}  // namespace

CTray::CTray(TrayParts parts)
    : p_(std::move(parts)),
      schedule_(p_.serverClock.serverNow(), p_.slots.random, p_.log),
      timeSync_(p_.serverClock, p_.syncPing, p_.slots.tasks, p_.loop, p_.operations, p_.log),
      idleOperation_(idleReminder_, p_.operations, p_.log, p_.productName),
      idleCheck_(p_.loop, p_.serverClock, p_.slots.random, p_.ui.idleCheckView(), idleCheckSession_,
                 p_.log, p_.productName),
      dailyLimit_(
          [this](const std::string& date, int zoneHours) {
              return p_.activity.history.countSlots("", date, zoneHours).active;
          },
          p_.log) {}

int64_t CTray::serverNow() const {
    return p_.serverClock.serverNow();
}

void CTray::loggedIn() {
    dailyLimit_.startDay(p_.options);
}

void CTray::addOperation(const std::string& action, const std::string& notes) {
    p_.operations.addUserOperation(action, notes);
}

void CTray::updateTray() {
    p_.ui.updateTray(TrayState{suspended_, terminating_});
    p_.ui.refreshTimeWidget();
}

void CTray::RecordActivityHandler(int kind) {
    if (suspended_) {
        DoResume(false);
    }
    // A cancelled task dialog (kind 2) opens no window.
    if (kind == 1 && newProjectSelected_) {
        DoInitialization();
        openSessionWindow();
        newProjectSelected_ = false;
    } else if (kind == 1 && appException().code != 0 &&
               p_.config.readNumber(cfg::kTimeWidgetOn, 0) != 0) {
        p_.ui.openTimeWidget();
    } else if (kind == 1) {
        p_.ui.showStatusWindow();
    }
    TurnOffAppException();
    exceptionBeingHandled_ = false;
    startTaskReminder(true);
    lastActivityTime_ = serverNow();
    idleCheck_.restartInterval(lastActivityTime_);
    p_.ui.refreshTimeWidget();
}

void CTray::taskDialogCancelled() {
    if (newProjectSelected_ || appException().code != 0) {
        ShowSelectProjectDlg(0);
    }
}

void CTray::openSessionWindow() {
    if (p_.config.readNumber(cfg::kTimeWidgetOn, cfg::kDefaultTimeWidgetOn) != 0) {
        p_.ui.openTimeWidget();
    } else {
        p_.ui.showStatusWindow();
    }
}

// Timer 14 when the task reminder is on. An interval of 0 or less would fire without pause, so
// it leaves the reminder off.
void CTray::startTaskReminder(bool traceStart) {
    if (!p_.config.readYesNo(cfg::kTaskRemindOn, cfg::kDefaultTaskRemindOnAtSessionStart)) {
        return;
    }
    const int minutes = p_.config.readNumber(cfg::kTaskRemindInterval,
                                             cfg::kDefaultTaskRemindIntervalAtSessionStart);
    if (minutes <= 0) {
        return;
    }
    // 64 bits: the interval comes from the configuration file and may be any number.
    const int64_t milliseconds = int64_t{minutes} * 60000;
    p_.loop.startTimer(kTaskReminderTimer, std::chrono::milliseconds(milliseconds), true,
                       [this] { onTaskReminder(); });
    if (traceStart) {
        p_.log.debugTrace("RecordActivityHandler", "Start Activity Remind Timer (timervalue=" +
                                                       std::to_string(milliseconds) + ")");
    }
}

void CTray::onTaskReminder() {
    if (suspended_) {
        return;
    }
    if (p_.config.readYesNo(cfg::kTaskRemindOn, cfg::kDefaultTaskRemindOnAtSessionStart) &&
        p_.config.readNumber(cfg::kTaskRemindInterval,
                             cfg::kDefaultTaskRemindIntervalAtSessionStart) > 0) {
        // The dialog asks again for the task of the project being logged, whichever project the
        // project dialog last showed.
        (void)p_.projects.setProjectBeingEdited(p_.projects.currentProjectIndex());
        ShowRecordActivityDlg(true);
    }
}

void CTray::DoInitialization() {
    suspended_ = false;
    suspensionMarkerWritten_ = false;
    terminating_ = false;
    addOperation("start", "Start logging time");
    p_.lifecycle.startCounting();
    p_.loop.startTimer(kPostScreenshotTimer, kPostScreenshotPoll, true,
                       [this] { onPostScreenshotTimer(); });
    p_.loop.startTimer(kActivityTimer, kActivityTick, true, [this] { onActivityTick(); });
    p_.lifecycle.startCacheSender();
    if (p_.options.detectNetworkInterval != 0) {
        p_.log.debugTrace("TrayInitialization", "Start network detection thread");
        p_.lifecycle.startNetworkDetection(p_.options.detectNetworkInterval);
    }
    startTaskReminder(false);
    logCurrentChoice();
    p_.lifecycle.openRequestCache();
    p_.lifecycle.rootActivityHistory();
    p_.log.debugTrace("DoInitialization", "About to detect number of monitors");
    p_.lifecycle.purgeLogs();
}

void CTray::logCurrentChoice() {
    const std::optional<ProjectRecord> project = p_.projects.currentProject();
    const std::optional<TaskRecord> task = p_.projects.currentTask();
    p_.log.debugTrace("Initialization",
                      "Current project: " + (project ? project->name : std::string()) +
                          ", current task: " + (task ? task->name : std::string()));
}

void CTray::DoSuspend(int reminderMinutes, bool showNotice) {
    suspended_ = true;
    suspensionMarkerWritten_ = false;
    p_.ui.closeTaskDialog();
    p_.log.debugTrace("DoSuspend", "Client is suspended");
    suspendReminderCountdown_ = reminderMinutes;
    suspendedSince_ = HourMinuteText(p_.localClock.wallSeconds());
    if (showNotice) {
        p_.ui.showStatusNotice(p_.productName + " has been suspended", kNoticeKindDefault);
    }
    updateTray();
    p_.log.main("[DoSuspend]", "The client is suspended.");
    addOperation("suspend", "");
}

void CTray::DoResume(bool showNotice) {
    suspended_ = false;
    idleReminder_.noteResume();
    p_.log.debugTrace("DoResume", "Client is resumed");
    if (showNotice) {
        p_.ui.showStatusNotice(p_.productName + " has been resumed", kNoticeKindDefault);
    }
    updateTray();
    p_.log.main("[DoResume]", "The client is resumed.");
    addOperation("resume", "");
}

void CTray::resumeCommand() {
    p_.ui.closeSuspendWindows();
    if (!p_.lifecycle.externalActivityTracker()) {
        p_.lifecycle.inputMeter().discard();
    }
    // What was counted in the running interval before the resume goes too, so input typed
    // while suspended never reaches the next interval.
    ticks_.discardCounts();
    DoResume(true);
    lastActivityTime_ = serverNow();
}

void CTray::suspendReminderMessage() {
    suspendReminderCountdown_ = -1;
    p_.ui.openSuspendReminder(suspendedSince_);
}

void CTray::countDownSuspendReminder() {
    if (suspendReminderCountdown_ == -1) {
        return;
    }
    const int before = suspendReminderCountdown_--;
    if (before == 0) {
        p_.loop.post([this] { suspendReminderMessage(); });
    }
}

void CTray::OnLogout() {
    p_.log.debugTrace("[OnLogout]", "About to log out the client");
    p_.lifecycle.sendLogout();
    p_.lifecycle.stopCounting();
    p_.log.main("[OnLogout]", "Log out the client");
    p_.ui.quitApplication();
}

void CTray::TurnOnAppException(int code, const std::string& message, bool clearTaskList) {
    p_.log.debugTrace("TurnOnAppException",
                      "---------------------- TURN ON APP EXCEPTION -------------------------");
    std::lock_guard lock(exceptionMutex_);
    exception_ = AppException{code, message, clearTaskList};
}

void CTray::TurnOffAppException() {
    p_.log.debugTrace("TurnOffAppException",
                      "---------------------- TURN OFF APP EXCEPTION -------------------------");
    std::lock_guard lock(exceptionMutex_);
    exception_ = AppException{};
}

void CTray::storeAppException(int code, const std::string& message) {
    std::lock_guard lock(exceptionMutex_);
    exception_.code = code;
    exception_.message = message;
}

void CTray::rememberExceptionProject() {
    const std::optional<ProjectRecord> project = p_.projects.currentProject();
    exceptionProjectId_ = project ? project->id : std::string();
    exceptionProjectName_ = project ? project->name : std::string();
}

AppException CTray::appException() const {
    std::lock_guard lock(exceptionMutex_);
    return exception_;
}

std::string CTray::exceptionText() const {
    const std::string message = appException().message;
    return message.empty() ? kGeneralException : message;
}

void CTray::postAppExceptionIfPending() {
    if (appException().code > 0 && !exceptionBeingHandled_) {
        p_.log.debugTrace("OnTimer(ID_TIMER_ACTIVITYHISTORY)", "Post WM_APP_EXCEPTION Event");
        p_.loop.post([this] { HandleAppException(); });
    }
}

void CTray::HandleAppException() {
    if (!suspended_) {
        p_.log.debugTrace("HandleAppException", "Suspend client program");
        DoSuspend(-1, false);
    }
    exceptionBeingHandled_ = true;
    p_.ui.closeTaskDialog();
    const AppException exception = appException();
    if (exception.clearTaskList) {
        p_.lifecycle.clearCurrentTaskList();
    }
    p_.log.debugTrace("HandleAppException", "Before ShowSelectProjectDlg");
    ShowSelectProjectDlg(exception.code);
    p_.log.debugTrace("HandleAppException", "After ShowSelectProjectDlg");
}

void CTray::projectDeleted() {
    DoSuspend(-1, false);
    p_.log.main("[DataException]", "Project has been deleted, quit application");
    ShowSelectProjectDlg(kProjectDeletedException);
}

void CTray::removedFromProject() {
    DoSuspend(-1, false);
    p_.ui.showMessageBox(
        MessageBox{"You have been removed from the project.\nThe application will terminate. "
                   "Please restart the application and re-login.",
                   p_.productName + "- Error ", BoxIcon::Warning, BoxButtons::Ok},
        [this](BoxAnswer) {
            p_.log.main("[DataException]", "User has been removed from project, quit application");
            p_.ui.quitApplication();
        });
}

void CTray::handleSystemMessage(const std::string& title, const std::string& body, int shutdown) {
    DoSuspend(-1, false);
    p_.ui.showSystemMessage(title, body, shutdown, [this] { p_.ui.quitApplication(); });
}

void CTray::clockAdjustedShutdown() {
    terminating_ = true;
    DoSuspend(-1, false);
    p_.ui.showMessageBox(
        MessageBox{"It looks that the time on your local machine has been adjusted. The "
                   "application will be terminated. ",
                   p_.productName + "- Error ", BoxIcon::Warning, BoxButtons::Ok},
        [this](BoxAnswer) {
            p_.log.main("[DataException]", "Local time has been adjusted, quit application");
            p_.ui.quitApplication();
        });
}

bool CTray::endSessionIfRebasedBelowLastSnap(const TimeSyncOutcome& outcome) {
    if (outcome.rebased && !terminating_ && serverNow() < schedule_.lastSnapTime()) {
        clockAdjustedShutdown();
    }
    return terminating_;
}

void CTray::ShowSelectProjectDlg(int code) {
    p_.ui.openProjectDialog(code);
}

void CTray::ShowRecordActivityDlg(bool refresh) {
    p_.loop.stopTimer(kTaskReminderTimer);
    p_.ui.openTaskDialog(refresh);
}

}  // namespace tx

#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/activity_ticks.h"
#include "engine/daily_limit_check.h"
#include "engine/event_loop.h"
#include "engine/idle_check.h"
#include "engine/idle_operation.h"
#include "engine/idle_suspension_reminder.h"
#include "engine/offline_time_prompt.h"
#include "engine/slot_schedule.h"
#include "engine/time_sync.h"
#include "queue/activity_list.h"
#include "queue/cache_limit.h"
#include "queue/slot_values.h"

namespace tx {

class ActivityHistoryDocument;
class ActivityList;
class AuxiliaryScreenshots;
class CaptureLogTimes;
class Clock;
class RecordSession;
class ServerClock;
class ForegroundWindow;
class RandomSource;
class ScreenRecordBuilder;
class ScreensaverState;
class SlotCapturer;
class SlotImages;
class TaskRunner;
class ConfigStore;
class Logger;
class ProjectState;
class SessionLifecycle;
class SessionUi;
class UserOperationHistory;
struct SessionOptions;

// The session's timers and messages, known by the numbers the client has always used.
inline constexpr TimerId kActivityTimer = 11;        // ID_TIMER_ACTIVITYHISTORY
inline constexpr TimerId kScreenshotTimer = 12;      // fires the slot's capture
inline constexpr TimerId kTaskReminderTimer = 14;    // opens the task dialog again
inline constexpr TimerId kPostScreenshotTimer = 15;  // ID_TIMER_POST_SCREENSHOT

// The code the project dialog refreshes with after the project was deleted.
inline constexpr int kProjectDeletedException = 100061;

// Status kinds of the status window notices.
inline constexpr int kNoticeKindDefault = 0;

// After the product name, once while the records of slots cannot be saved.
inline constexpr const char* kRecordNotSavedNotice =
    " cannot save your logged time: the disk may be full or its data folder read-only. The time "
    "is kept while the program runs and saved as soon as it can be.";

// What the slots are captured and recorded with.
struct TraySlotParts {
    // The capture and record threads; requests off the loop.
    TaskRunner& tasks;
    SlotCapturer& capturer;
    SlotImages& images;
    ScreenRecordBuilder& records;
    ForegroundWindow& foreground;
    ScreensaverState& screensaver;
    RandomSource& random;
    // The extra screenshots of a slot.
    AuxiliaryScreenshots& auxiliary;
    // Where the record builder keeps the record sequence number.
    const RecordSession& recordSession;
    // Where every capture takes its log time, so that no two share one.
    CaptureLogTimes& logTimes;
};

// What the activity intervals are recorded with.
struct TrayActivityParts {
    ActivityList& activities;
    ActivityHistoryDocument& history;
    // The add-offline-time page, ending in "&userid=".
    std::string offlineTimePage;
    WebPageTokenMaker makeWebPageToken;
};

// What the session controller works with.
struct TrayParts {
    EventLoop& loop;
    SessionUi& ui;
    Logger& log;
    ServerClock& serverClock;
    // The sync ping (run off the loop); true when the service answered with its time.
    TimeSync::SyncPing syncPing;
    // The machine's clock, for the local times shown to the person.
    const Clock& localClock;
    UserOperationHistory& operations;
    ConfigStore& config;
    SessionOptions& options;
    ProjectState& projects;
    SessionLifecycle& lifecycle;
    TraySlotParts slots;
    TrayActivityParts activity;
    // The product's display name, as messages show it.
    std::string productName;
};

// An application exception: raised by the daily limit, the service or the project dialog,
// stored by whichever thread found it, and acted on by the session at the next interval end.
struct AppException {
    int code = 0;
    std::string message;
    bool clearTaskList = false;
};

// The logging session: its state, its timers and messages, its start (`DoInitialization`),
// suspending and resuming, application and data exceptions, system messages and the logout.
// Everything runs on the session's event loop; only the application exception may be stored
// from other threads.
class CTray {
  public:
    explicit CTray(TrayParts parts);
    CTray(const CTray&) = delete;
    CTray& operator=(const CTray&) = delete;

    // A login succeeded: today's date and base of the daily limit come into force.
    void loggedIn();
    // The project dialog was confirmed: the next task confirmation starts a session.
    void projectConfirmed() { newProjectSelected_ = true; }
    // The task dialog was confirmed (1) or cancelled without a project change (2).
    void RecordActivityHandler(int kind);
    // The task dialog was cancelled: with a new project selected or an exception on, the
    // project dialog opens again.
    void taskDialogCancelled();
    void DoInitialization();

    void DoSuspend(int reminderMinutes, bool showNotice);
    void DoResume(bool showNotice);
    // The Resume command of the tray menu: the input counted while suspended is dropped.
    void resumeCommand();
    // The suspend reminder message: opens the suspend reminder window.
    void suspendReminderMessage();
    // At an interval end while suspended: counts the reminder down, posting its message when
    // the count was 0.
    void countDownSuspendReminder();

    void OnLogout();
    // The server time went back: the session is suspended, the person told, and the program
    // ends without a logout request.
    void clockAdjustedShutdown();

    void TurnOnAppException(int code, const std::string& message, bool clearTaskList);
    void TurnOffAppException();
    // Stores the code and message of an application exception; its clear-task-list flag stays.
    void storeAppException(int code, const std::string& message);
    // Notes the current project for the exception's handling (the project dialog shows it).
    void rememberExceptionProject();
    // The project that was current when the service raised the exception; empty when none.
    const std::string& exceptionProjectId() const { return exceptionProjectId_; }
    const std::string& exceptionProjectName() const { return exceptionProjectName_; }
    // The stored message, or the general text when it is empty.
    std::string exceptionText() const;
    // At an interval end: posts the exception's handling when one is on and not being handled.
    void postAppExceptionIfPending();
    void HandleAppException();

    // The task list reply said the project was deleted ("5") or the user removed from it ("6").
    void projectDeleted();
    void removedFromProject();
    // A reply with status code "9": the service's system message, then the program ends.
    void handleSystemMessage(const std::string& title, const std::string& body, int shutdown);

    void ShowSelectProjectDlg(int code);
    void ShowRecordActivityDlg(bool refresh);

    bool suspended() const { return suspended_; }
    // The Resume command is offered: suspended, and no application exception in force (only a
    // confirmed task ends one).
    bool resumeAllowed() const { return suspended_ && appException().code == 0; }
    bool terminating() const { return terminating_; }
    int suspendReminderCountdown() const { return suspendReminderCountdown_; }
    const std::string& suspendedSince() const { return suspendedSince_; }
    bool newProjectSelected() const { return newProjectSelected_; }
    AppException appException() const;

    int64_t lastActivityTime() const { return lastActivityTime_; }
    const SlotSchedule& schedule() const { return schedule_; }
    const IdleCheck& idleCheck() const { return idleCheck_; }
    // The idle check window's OK with the text typed.
    void confirmIdleCheck(const std::string& typed) { idleCheck_.confirm(typed); }

  private:
    void startTaskReminder(bool traceStart);
    void onTaskReminder();
    void openSessionWindow();
    void logCurrentChoice();
    int64_t serverNow() const;
    // After a time check that rebased the server clock onto a local clock set back below the
    // last snap time, the session ends at once, as the next capture would end it, rather than
    // log no slot until the server time is back there. True while the session is ending.
    bool endSessionIfRebasedBelowLastSnap(const TimeSyncOutcome& outcome);

    // The activity timer, see ctray_activity.cpp.
    void onActivityTick();
    void onTickWithoutInput(int64_t now);
    void onTickWithInput(int64_t now);
    void endInterval(ActivityRecord record);
    void recordCheckedIntervals();
    void recordInterval(ActivityRecord record, bool hadInput);
    void stepSlotSchedule(int64_t now);
    void startAuxiliaryScreenshot();
    std::optional<OfflineTimePrompt> checkOfflineTime(int64_t now);
    int currentExtras() const;

    // The slot's capture, see ctray_screenshot.cpp.
    void OnDoScreenshot();
    void skipFilteredSlot(const std::string& title, int extras);
    void captureAfterSync(const std::string& title, int extras, int64_t syncLocalSeconds);
    SlotValues bindSlot(int64_t logTime, const std::string& title) const;

    void ThreadTakeScreenshot(SlotValues slot);

    void onPostScreenshotTimer();
    void PostTakeScreenshot(SlotValues slot);
    void showScreenshotNotification();
    void screenshotDecided(int64_t logTime, bool submit);
    void startRecordThread(SlotValues slot);
    void ThreadFunc(const SlotValues& slot);
    void recordSaveEnded(const SlotValues& slot, bool saved);
    void retryUnsavedSlots();
    void updateTray();
    void addOperation(const std::string& action, const std::string& notes);

    TrayParts p_;
    bool suspended_ = false;
    bool terminating_ = false;
    int suspendReminderCountdown_ = -1;
    std::string suspendedSince_;
    bool newProjectSelected_ = true;
    bool exceptionBeingHandled_ = false;
    bool suspensionMarkerWritten_ = false;
    int64_t lastActivityTime_ = 0;
    // A capture's forced time sync is out: the interval steps leave the schedule and the capture
    // timer alone.
    bool captureSyncPending_ = false;

    // Lets the idle check suspend and resume the session.
    class IdleCheckSessionLink final : public IdleCheckSession {
      public:
        explicit IdleCheckSessionLink(CTray& tray) : tray_(tray) {}
        bool suspended() const override { return tray_.suspended(); }
        void suspendForNoResponse() override { tray_.DoSuspend(-1, false); }
        void resumeWithNotice() override { tray_.DoResume(true); }

      private:
        CTray& tray_;
    };

    SlotSchedule schedule_;
    TimeSync timeSync_;
    ActivityTicks ticks_;
    CacheLimit cacheLimit_;
    IdleSuspensionReminder idleReminder_;
    IdleOperationCheck idleOperation_;
    IdleCheckSessionLink idleCheckSession_{*this};
    IdleCheck idleCheck_;
    DailyLimitCheck dailyLimit_;

    // The slot whose screenshot the capture thread finished, for timer 15.
    std::mutex screenshotDoneMutex_;
    std::optional<SlotValues> screenshotDone_;
    // The slot of the open screenshot notification.
    std::optional<SlotValues> notifiedSlot_;
    // Intervals that ended while the time check of the first of them is out, oldest first: they
    // are recorded in this order when it is over.
    struct EndedInterval {
        ActivityRecord record;
        bool hadInput = false;
    };
    std::vector<EndedInterval> intervalsAwaitingCheck_;
    // Slots whose record could not be saved, built again at the next interval end.
    std::vector<SlotValues> unsavedSlots_;
    // The failed save was told and no save has succeeded since.
    bool saveFailureShown_ = false;

    std::string exceptionProjectId_;
    std::string exceptionProjectName_;
    mutable std::mutex exceptionMutex_;
    AppException exception_;
};

}  // namespace tx

#include "engine/ctray.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "engine/time_slot.h"
#include "engine/tray_session_link.h"
#include "tests/support/tray_rig.h"

namespace tx {
namespace {

using namespace std::chrono_literals;
using test::TrayRig;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

std::vector<std::string> Actions(UserOperationHistory& operations) {
    std::vector<std::string> actions;
    for (const UserOperation& item : operations.detach()) {
        actions.push_back(item.action + (item.notes.empty() ? "" : "/" + item.notes));
    }
    return actions;
}

int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

TEST(CTraySessionStart, ConfirmingTheSameProjectTwiceStartsOneSession) {
    TrayRig rig;
    rig.startSession();
    rig.tray->RecordActivityHandler(1);
    EXPECT_EQ(Count(rig.lifecycle.calls, "startCacheSender"), 1);
    EXPECT_EQ(Count(Actions(rig.operations), "start/Start logging time"), 1);
    EXPECT_TRUE(rig.loop.isActive(kActivityTimer));
    EXPECT_TRUE(rig.loop.isActive(kPostScreenshotTimer));
    EXPECT_FALSE(rig.loop.isActive(kTaskReminderTimer));
    EXPECT_THAT(rig.lifecycle.calls,
                ElementsAre("startCounting", "startCacheSender", "openRequestCache",
                            "rootActivityHistory", "purgeLogs"));
}

TEST(CTraySessionStart, ANewProjectStartsTheSessionAgain) {
    TrayRig rig;
    rig.options.detectNetworkInterval = 300;
    rig.startSession();
    rig.chooseProject(1);
    rig.tray->projectConfirmed();
    rig.tray->RecordActivityHandler(1);
    EXPECT_EQ(Count(Actions(rig.operations), "start/Start logging time"), 2);
    EXPECT_EQ(Count(rig.lifecycle.calls, "startNetworkDetection 300"), 2);
    EXPECT_FALSE(rig.tray->newProjectSelected());
}

TEST(CTraySessionStart, TheTaskReminderReopensTheTaskDialogUnlessSuspended) {
    TrayRig rig;
    rig.config.writeYesNo(cfg::kTaskRemindOn, true);
    rig.config.writeNumber(cfg::kTaskRemindInterval, 2);
    rig.startSession();
    ASSERT_TRUE(rig.loop.isActive(kTaskReminderTimer));
    rig.ui.takeCalls();
    // The person looked at the other project in the project dialog and closed it.
    ASSERT_TRUE(rig.projects.setProjectBeingEdited(1));
    rig.advance(120s);
    EXPECT_THAT(rig.ui.takeCalls(), Contains("openTaskDialog refresh"));
    EXPECT_EQ(rig.projects.projectBeingEditedIndex(), rig.projects.currentProjectIndex())
        << "the task dialog shows the current project's tasks";
    EXPECT_FALSE(rig.loop.isActive(kTaskReminderTimer));
    rig.tray->RecordActivityHandler(1);
    rig.tray->DoSuspend(-1, false);
    rig.ui.takeCalls();
    rig.advance(240s);
    EXPECT_THAT(rig.ui.takeCalls(), Not(Contains("openTaskDialog refresh")));
}

TEST(CTraySessionStart, AnyTaskReminderIntervalOfTheConfigurationIsAccepted) {
    // The configuration file may hold any number; minutes to milliseconds must not overflow.
    TrayRig rig;
    rig.config.writeYesNo(cfg::kTaskRemindOn, true);
    rig.config.writeNumber(cfg::kTaskRemindInterval, 2147483647);
    rig.startSession();
    EXPECT_TRUE(rig.loop.isActive(kTaskReminderTimer));
    rig.advance(60min);
    EXPECT_THAT(rig.ui.calls, Not(Contains("openTaskDialog refresh")));
}

TEST(CTraySuspension, AReminderOfThreeMinutesOpensAtTheFourthIntervalEnd) {
    TrayRig rig;
    rig.startSession();
    rig.advance(5s);
    rig.tray->DoSuspend(3, true);
    EXPECT_THAT(rig.ui.calls, Contains("statusNotice 0 Tembrix has been suspended"));
    for (int interval = 1; interval <= 3; ++interval) {
        rig.advance(60s);
        EXPECT_EQ(rig.tray->suspendReminderCountdown(), 3 - interval) << interval;
    }
    rig.ui.takeCalls();
    rig.advance(60s);
    EXPECT_THAT(rig.ui.takeCalls(), Contains("openSuspendReminder " + rig.tray->suspendedSince()));
    EXPECT_EQ(rig.tray->suspendReminderCountdown(), -1);
}

TEST(CTraySuspension, FiveSuspendedIntervalsAddOneMarkerAndNoOtherRecord) {
    TrayRig rig;
    rig.startSession();
    rig.tray->DoSuspend(-1, false);
    rig.advance(300s);
    const std::vector<ActivityRecord> records = rig.activities.detach();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].appName, "==Client Suspended==");
    EXPECT_EQ(records[0].keystrokes, "0");
}

TEST(CTraySuspension, InputTypedWhileSuspendedNeverReachesTheNextInterval) {
    TrayRig rig;
    rig.startSession();
    rig.advance(15s);
    rig.tray->DoSuspend(-1, false);
    rig.activities.detach();
    rig.lifecycle.input.next = {{40, 4}};
    rig.advance(15s);  // the tick counts the 40 keys into the running interval
    rig.tray->resumeCommand();
    EXPECT_EQ(rig.lifecycle.input.discards, 1);
    rig.lifecycle.input.next = {{2, 1}};
    rig.advance(30s);  // the interval ends
    const std::vector<ActivityRecord> records = rig.activities.detach();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().keystrokes, "2");
    EXPECT_EQ(records.back().mouseClicks, "1");
}

TEST(CTrayExceptions, ADailyLimitIsHandledAtTheNextIntervalEnd) {
    TrayRig rig;
    rig.options.dailyLimitMinutes = 60;
    rig.options.todayLoggedMinutes = 60;
    rig.options.todayDate = "2026-12-14";
    rig.startSession();
    rig.advance(60s);
    EXPECT_EQ(rig.tray->appException().code, DailyLimitException::kCode);
    EXPECT_FALSE(rig.tray->suspended());
    rig.ui.takeCalls();
    rig.advance(60s);
    EXPECT_TRUE(rig.tray->suspended());
    EXPECT_THAT(rig.ui.takeCalls(), Contains("openProjectDialog 100078"));
    EXPECT_EQ(rig.tray->exceptionText(), "Your daily limit of 60 minutes has been reached.");
    rig.advance(60s);  // held until a task is confirmed again
    EXPECT_THAT(rig.ui.takeCalls(), Not(Contains("openProjectDialog 100078")));
    // Resume is not offered while the limit is in force; confirming the task lifts it.
    EXPECT_FALSE(rig.tray->resumeAllowed());
    rig.tray->RecordActivityHandler(1);
    EXPECT_FALSE(rig.tray->suspended());
    EXPECT_EQ(rig.tray->appException().code, 0);
}

TEST(CTraySuspension, ResumeIsOfferedOnlyWhileSuspended) {
    TrayRig rig;
    rig.startSession();
    EXPECT_FALSE(rig.tray->resumeAllowed());
    rig.tray->DoSuspend(-1, true);
    EXPECT_TRUE(rig.tray->resumeAllowed());
    rig.tray->resumeCommand();
    EXPECT_FALSE(rig.tray->resumeAllowed());
}

TEST(CTraySessionStart, ACancelledTaskDialogOpensNoWindow) {
    TrayRig rig;
    rig.startSession();
    rig.ui.takeCalls();
    rig.tray->RecordActivityHandler(2);
    EXPECT_THAT(rig.ui.takeCalls(), Not(Contains("showStatusWindow")));
    rig.tray->RecordActivityHandler(1);
    EXPECT_THAT(rig.ui.takeCalls(), Contains("showStatusWindow"));
}

TEST(CTrayExceptions, TheSessionEndsOnlyOnceTheSystemMessageIsClosed) {
    TrayRig rig;
    rig.startSession();
    rig.tray->handleSystemMessage("Down", "Maintenance", 1);
    EXPECT_TRUE(rig.tray->suspended());
    EXPECT_THAT(rig.ui.calls, Contains("systemMessage Down|Maintenance|1"));
    EXPECT_FALSE(rig.ui.quitRequested);
    rig.ui.closeSystemMessage();
    EXPECT_TRUE(rig.ui.quitRequested);
}

TEST(CTrayExceptions, RemovalFromTheProjectEndsTheSessionAfterTheMessage) {
    TrayRig rig;
    rig.startSession();
    rig.tray->removedFromProject();
    EXPECT_TRUE(rig.tray->suspended());
    EXPECT_FALSE(rig.ui.quitRequested);
    rig.ui.answer(BoxAnswer::Ok);
    EXPECT_TRUE(rig.ui.quitRequested);
    EXPECT_THAT(rig.lifecycle.calls, Not(Contains("sendLogout")));
}

TEST(CTrayExceptions, ADeletedProjectSuspendsAndAsksForAnotherProject) {
    TrayRig rig;
    rig.startSession();
    rig.tray->projectDeleted();
    EXPECT_TRUE(rig.tray->suspended());
    EXPECT_THAT(rig.ui.calls, Contains("openProjectDialog 100061"));
    EXPECT_FALSE(rig.ui.quitRequested);
}

TEST(CTraySessionLink, RepliesReachTheSessionOnItsLoop) {
    TrayRig rig;
    rig.startSession();
    TraySessionLink link(*rig.tray, rig.loop, rig.log);
    link.handleSystemMessage(
        "statuscode=9&sysmessage_title=Planned%20work&sysmessage_body=Back%20at%2010&"
        "sysmessage_shutdown=1");
    EXPECT_FALSE(rig.tray->suspended()) << "nothing runs off the loop";
    rig.advance(0s);
    EXPECT_TRUE(rig.tray->suspended());
    EXPECT_THAT(rig.ui.calls, Contains("systemMessage Planned work|Back at 10|1"));
}

TEST(CTraySessionLink, AnExceptionFromTheSenderSuspendsAndWaitsForTheIntervalEnd) {
    TrayRig rig;
    rig.startSession();
    TraySessionLink link(*rig.tray, rig.loop, rig.log);
    link.applicationException(100123, "Project closed", true);
    EXPECT_EQ(rig.tray->appException().code, 100123);
    EXPECT_TRUE(rig.tray->appException().clearTaskList);
    rig.advance(0s);
    EXPECT_TRUE(rig.tray->suspended());
    EXPECT_EQ(rig.tray->exceptionProjectId(), "34");
    rig.ui.takeCalls();
    rig.advance(60s);
    EXPECT_THAT(rig.ui.takeCalls(), Contains("openProjectDialog 100123"));
    EXPECT_THAT(rig.lifecycle.calls, Contains("clearCurrentTaskList"));
}

TEST(CTraySessionLink, ATaskListExceptionKeepsTheClearFlag) {
    TrayRig rig;
    rig.tray->TurnOnAppException(100078, "limit", true);
    TraySessionLink link(*rig.tray, rig.loop, rig.log);
    link.storeAppException(100099, "Task list failed");
    EXPECT_EQ(rig.tray->appException().code, 100099);
    EXPECT_EQ(rig.tray->exceptionText(), "Task list failed");
    EXPECT_TRUE(rig.tray->appException().clearTaskList);
}

TEST(CTrayLogout, LogsOutStopsCountingAndEnds) {
    TrayRig rig;
    rig.startSession();
    rig.tray->OnLogout();
    EXPECT_THAT(rig.lifecycle.calls, Contains("sendLogout"));
    EXPECT_THAT(rig.lifecycle.calls, Contains("stopCounting"));
    EXPECT_TRUE(rig.ui.quitRequested);
}

// The first session step comes 9 minutes into a slot; with the service's override of 100 the
// current slot is captured at its minute 10, i.e. in the first minute of the next slot.
TrayRig& CaptureRig(TrayRig& rig) {
    rig.options.firstSlotProbability = 100;
    rig.startSession();
    return rig;
}

TEST(CTraySlots, ACapturedSlotIsRecordedOnceWithItsScreenshot) {
    TrayRig rig;
    rig.config.writeYesNo(cfg::kScreenshotPromptOn, false);
    CaptureRig(rig);
    rig.advance(12min);
    ASSERT_EQ(rig.capturer.captured.size(), 1u);
    const int64_t logTime = rig.capturer.captured[0];
    EXPECT_THAT(rig.requestFiles(), Contains("req_12_" + std::to_string(logTime) + ".xml"));
    EXPECT_EQ(rig.recordSession.recordsStored, 1);
    EXPECT_GE(rig.pings, 1);  // the forced sync before the capture
    EXPECT_THAT(rig.history.text(), HasSubstr("<timestamp>" + std::to_string(logTime)));
}

// A request cache that stops taking files (a file in its place stops writes even for root): one
// notice while the saves fail, the slot saved once the folder is back, and one notice again the
// next time saves start failing.
TEST(CTraySlots, FailingSavesShowOneNoticeUntilASaveSucceedsAgain) {
    TrayRig rig;
    rig.config.writeYesNo(cfg::kScreenshotPromptOn, false);
    const auto blockCache = [&] {
        std::filesystem::remove_all(rig.cacheFolder);
        std::ofstream(rig.cacheFolder) << "not a folder";
    };
    const auto notices = [&] {
        int count = 0;
        for (const std::string& call : rig.ui.takeCalls()) {
            count += call.find("cannot save your logged time") != std::string::npos ? 1 : 0;
        }
        return count;
    };
    blockCache();
    CaptureRig(rig);
    rig.advance(25min);
    ASSERT_GE(rig.capturer.captured.size(), 2u);
    EXPECT_EQ(rig.recordSession.recordsStored, 0);
    EXPECT_EQ(notices(), 1);

    std::filesystem::remove(rig.cacheFolder);
    std::filesystem::create_directories(rig.cacheFolder);
    rig.advance(1min);
    EXPECT_EQ(rig.recordSession.recordsStored, static_cast<int>(rig.capturer.captured.size()));
    EXPECT_EQ(notices(), 0);

    const size_t capturedBefore = rig.capturer.captured.size();
    blockCache();
    rig.advance(20min);
    ASSERT_GT(rig.capturer.captured.size(), capturedBefore);
    EXPECT_EQ(notices(), 1);
}

TEST(CTraySlots, TheNotificationSubmitsOrDiscardsTheSlot) {
    for (const bool submit : {true, false}) {
        TrayRig rig;
        CaptureRig(rig);
        rig.advance(12min);
        ASSERT_EQ(rig.capturer.captured.size(), 1u) << submit;
        const int64_t logTime = rig.capturer.captured[0];
        ASSERT_THAT(rig.ui.calls, Contains("screenshotNotification " + std::to_string(logTime)));
        EXPECT_EQ(rig.recordSession.recordsStored, 0);
        rig.ui.decide(submit);
        EXPECT_EQ(rig.recordSession.recordsStored, submit ? 1 : 0) << submit;
        EXPECT_EQ(std::filesystem::exists(rig.images.paths(std::to_string(logTime))->screenshot),
                  submit)
            << submit;
        EXPECT_EQ(Count(Actions(rig.operations), "discard"), submit ? 0 : 1) << submit;
    }
}

TEST(CTraySlots, AFilteredScreenIsSkippedWithoutARecord) {
    TrayRig rig;
    rig.options.screenFilter = "bank";
    rig.foreground.window = ForegroundWindowInfo{"My Bank - Browser", "/usr/bin/browser"};
    CaptureRig(rig);
    rig.advance(12min);
    EXPECT_TRUE(rig.capturer.captured.empty());
    EXPECT_EQ(rig.recordSession.recordsStored, 0);
    EXPECT_THAT(Actions(rig.operations), Contains("filtered"));
    EXPECT_THAT(rig.history.text(), HasSubstr("<is_skipped>1</is_skipped>"));
    // The filtered window's intervals are not recorded either.
    EXPECT_TRUE(rig.activities.detach().empty());
}

TEST(CTraySlots, NoCaptureWhileSuspended) {
    TrayRig rig;
    CaptureRig(rig);
    rig.tray->DoSuspend(-1, false);
    rig.advance(25min);
    EXPECT_TRUE(rig.capturer.captured.empty());
}

TEST(CTrayClock, AClockSetBackWhileTheServiceIsUnreachableEndsTheSession) {
    TrayRig rig;
    rig.config.writeYesNo(cfg::kScreenshotPromptOn, false);
    CaptureRig(rig);
    rig.advance(12min);
    ASSERT_EQ(rig.capturer.captured.size(), 1u);
    // The clock goes back while the next capture is armed.
    ASSERT_TRUE(rig.loop.runUntil([&] { return rig.loop.isActive(kScreenshotTimer); }, 15min));
    rig.online = false;
    rig.clock.setWall(rig.clock.wallSeconds() - 3600);
    rig.advance(2min);
    EXPECT_TRUE(rig.tray->terminating());
    EXPECT_TRUE(rig.tray->suspended());
    EXPECT_EQ(rig.capturer.captured.size(), 1u);  // nothing captured with the backward time
    EXPECT_FALSE(rig.ui.quitRequested);
    rig.ui.answer(BoxAnswer::Ok);
    EXPECT_TRUE(rig.ui.quitRequested);
    EXPECT_THAT(rig.lifecycle.calls, Not(Contains("sendLogout")));
}

// With no capture armed, the interval end's check is the first to see the clock set back: its
// rebase puts the server time below the last snap time, and the session ends at once with the
// message instead of logging nothing until the server time is back at the next slot.
TEST(CTrayClock, AClockSetBackWithNoCaptureArmedEndsTheSessionAtTheNextIntervalEnd) {
    TrayRig rig;
    rig.config.writeYesNo(cfg::kScreenshotPromptOn, false);
    CaptureRig(rig);
    ASSERT_TRUE(rig.loop.runUntil([&] { return rig.capturer.captured.size() == 1; }, 12min));
    ASSERT_FALSE(rig.loop.isActive(kScreenshotTimer));
    rig.activities.detach();
    rig.online = false;
    rig.clock.setWall(rig.clock.wallSeconds() - 3600);
    rig.advance(1min);
    EXPECT_TRUE(rig.tray->terminating());
    EXPECT_TRUE(rig.tray->suspended());
    EXPECT_TRUE(rig.log.contains("Rebase server time to client time"));
    for (const ActivityRecord& record : rig.activities.detach()) {
        EXPECT_GE(std::stoll(record.timestamp), rig.capturer.captured[0])
            << "no interval is recorded with the time set back";
    }
    rig.ui.answer(BoxAnswer::Ok);
    EXPECT_TRUE(rig.ui.quitRequested);
    EXPECT_THAT(rig.lifecycle.calls, Not(Contains("sendLogout")));
}

TEST(CTrayClock, AClockSetBackWhileTheServiceAnswersIsResynchronised) {
    TrayRig rig;
    rig.config.writeYesNo(cfg::kScreenshotPromptOn, false);
    CaptureRig(rig);
    rig.advance(12min);
    rig.clock.setWall(rig.clock.wallSeconds() - 3600);
    rig.advance(15min);
    EXPECT_FALSE(rig.tray->terminating());
    EXPECT_EQ(rig.serverClock.serverNow(), rig.serviceNow());
    ASSERT_GE(rig.capturer.captured.size(), 2u);
    EXPECT_TRUE(std::is_sorted(rig.capturer.captured.begin(), rig.capturer.captured.end()));
}

// How many of `times` fall in each slot, by the slot's start.
std::map<int64_t, int> PerSlot(const std::vector<int64_t>& times) {
    std::map<int64_t, int> counts;
    for (const int64_t t : times) {
        ++counts[SlotStartOf(t)];
    }
    return counts;
}

// The forced sync before each capture takes 90 seconds (within the transports' time-outs) for
// a working day, with two screenshots a slot and the interval ends at some second of the minute:
// every slot gets its screenshot and at most its one extra, and no capture looks like a clock
// going back.
TEST(CTraySlowSync, EverySlotOfADayGetsOneCaptureWhileEachSyncTakesNinetySeconds) {
    for (const uint64_t seed : {1, 2, 3, 4, 5, 6, 7, 8}) {
        TrayRig rig(seed);
        rig.config.writeYesNo(cfg::kScreenshotPromptOn, false);
        rig.chooseProject(1);
        rig.syncTime = 90s;
        rig.advance(std::chrono::seconds(seed * 7));
        CaptureRig(rig);
        rig.advance(8h);
        EXPECT_FALSE(rig.tray->terminating()) << "seed " << seed;
        const std::map<int64_t, int> captures = PerSlot(rig.capturer.captured);
        EXPECT_GE(captures.size(), 47u) << "seed " << seed;
        if (captures.empty()) {
            continue;
        }
        const int64_t first = captures.begin()->first;
        const int64_t last = captures.rbegin()->first;
        EXPECT_EQ(static_cast<int64_t>(captures.size()), (last - first) / kSlotSeconds + 1)
            << "seed " << seed << ": a slot without its screenshot";
        for (const auto& [slot, count] : captures) {
            EXPECT_EQ(count, 1) << "seed " << seed << " slot " << slot;
        }
        for (const auto& [slot, count] : PerSlot(rig.auxiliaryCaptures)) {
            EXPECT_LE(count, 1) << "seed " << seed << " slot " << slot;
        }
        EXPECT_EQ(rig.recordSession.recordsStored, static_cast<int>(captures.size()));
    }
}

// Whatever suspends the session while the capture's sync is out, the capture is dropped when the
// sync is over: no screenshot, no record, and the slot's schedule waits for the resume.
TEST(CTraySlowSync, ASuspensionWhileTheCapturesSyncIsOutDropsTheCapture) {
    const std::pair<const char*, std::function<void(CTray&)>> suspensions[] = {
        {"suspend command", [](CTray& tray) { tray.DoSuspend(-1, true); }},
        {"application exception",
         [](CTray& tray) {
             tray.TurnOnAppException(100123, "Project closed", false);
             tray.HandleAppException();
         }},
        {"system message", [](CTray& tray) { tray.handleSystemMessage("Down", "Work", 0); }},
        {"clock set back", [](CTray& tray) { tray.clockAdjustedShutdown(); }},
    };
    for (const auto& [name, suspend] : suspensions) {
        SCOPED_TRACE(name);
        TrayRig rig;
        rig.config.writeYesNo(cfg::kScreenshotPromptOn, false);
        rig.syncTime = 90s;
        CaptureRig(rig);
        ASSERT_TRUE(rig.loop.runUntil([&] { return rig.pings == 1; }, 12min));
        const int64_t lastSnap = rig.tray->schedule().lastSnapTime();
        suspend(*rig.tray);
        rig.advance(3min);
        EXPECT_TRUE(rig.capturer.captured.empty());
        EXPECT_EQ(rig.recordSession.recordsStored, 0);
        EXPECT_EQ(rig.tray->schedule().lastSnapTime(), lastSnap);
        EXPECT_FALSE(rig.log.contains("About to take screenshot"));
    }
}

// The machine's clock jumps, so the first interval end's check pings, and the answer takes 90
// seconds: the next interval ends meanwhile, and its record still follows the first one's.
TEST(CTraySlowSync, IntervalsFinishInTheirOrderWhileAnUnforcedSyncIsOut) {
    TrayRig rig;
    rig.options.firstSlotProbability = 0;  // no capture before 09:01
    rig.syncTime = 90s;
    rig.startSession();
    for (const int keys : {1, 2, 3}) {
        rig.lifecycle.input.next.insert(rig.lifecycle.input.next.end(), 4, InputCounts{keys, 0});
    }
    rig.advance(30s);
    rig.clock.setWall(rig.clock.wallSeconds() + 3600);
    rig.advance(140s);
    EXPECT_EQ(rig.pings, 1);
    std::vector<std::string> keystrokes;
    std::vector<int64_t> timestamps;
    for (const ActivityRecord& record : rig.activities.detach()) {
        keystrokes.push_back(record.keystrokes);
        timestamps.push_back(std::stoll(record.timestamp));
    }
    EXPECT_THAT(keystrokes, ElementsAre("4", "8"));
    EXPECT_TRUE(std::is_sorted(timestamps.begin(), timestamps.end()));
}

TEST(CTrayIdle, TheIdleOperationSuspendsAfterItsPeriodWithoutInput) {
    TrayRig rig;
    rig.options.idleOperationOn = 1;
    rig.options.idleOperationTimePeriod = 2;
    rig.options.idleOperationAction = "suspend";
    rig.startSession();
    rig.advance(135s);
    EXPECT_TRUE(rig.tray->suspended());
    EXPECT_THAT(rig.ui.calls, Contains("statusNotice 10 Tembrix is suspended due to inactivity."));
    EXPECT_THAT(Actions(rig.operations), Contains("idle_time/Idle time (2 mins) reached"));
}

TEST(CTrayIdle, ALongPauseOffersItsWholeSlotsAsOfflineTime) {
    TrayRig rig;
    ProjectRecord project = *rig.projects.currentProject();
    project.settings.offlineTime = true;
    rig.projects.replaceList({project});
    rig.chooseProject(0);
    rig.startSession();
    rig.lifecycle.input.next = {{1, 0}};
    rig.advance(15s);  // last input at 08:58:15
    rig.advance(40min);
    rig.lifecycle.input.next = {{1, 0}};
    rig.advance(15s);  // input again at 09:38:30
    ASSERT_TRUE(rig.ui.offlinePrompt.has_value());
    EXPECT_EQ(rig.ui.offlinePrompt->start, TrayRig::kStart + 120);       // 09:00
    EXPECT_EQ(rig.ui.offlinePrompt->end, TrayRig::kStart + 120 + 1800);  // 09:30
    for (const auto& entry : rig.log.entries()) {
        EXPECT_THAT(entry.message, Not(HasSubstr("s3cr3tT0ken"))) << "the page token is a secret";
    }
}

}  // namespace
}  // namespace tx

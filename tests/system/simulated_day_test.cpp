// A working day of the logging session under virtual time, against the development service's
// dispatcher in the same process: the real session controller, record builder, request cache
// and cache sender, a real login, an idle hour, a discarded screenshot, an idle check answered,
// an hour without the service, a system sleep with the offline-time prompt after it, a project
// switch, a suspension with its reminder, a lunch break, an idle check left to expire, a clock
// re-synchronised with the service, the daily limit and a clock set back while the service is
// away. Two runs with the same seed leave the same files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/ctray.h"
#include "engine/idle_check_view.h"
#include "engine/offline_time_prompt.h"
#include "foundation/byte_list.h"
#include "foundation/local_time.h"
#include "tests/support/simulated_day_rig.h"

namespace tx {
namespace {

using namespace std::chrono_literals;
using test::SimulatedDayRig;
using test::TrayRig;
using ::testing::Contains;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kSeed = R"([service]
mytime_tolerance = 600

[options]
cachetime = 300
idle_operation_flag = 1
idle_operation_time_period = 60
idle_operation_action = suspend
idle_detection_flag = 1
idle_detection_interval = 9000
idle_dialog_wait_time = 600
idle_detection_captcha_flag = 1
daily_limit_minutes = 310
daily_limit_timezone = 7
today_logged_minutes = 0

[user]
id = 12
name = alice@example.com
password = Pa55 w0rd!x
projects = 34, 35

[project]
id = 34
name = Web Site
allow_add_offline = 1

[project]
id = 35
name = Shop
allow_add_offline = 1
num_screenshots = 2

[task]
id = 5
project = 34
name = Design

[task]
id = 7
project = 35
name = Checkout
)";

// Midnight UTC of the simulated Monday.
constexpr int64_t kMidnight = TrayRig::kStart - (8 * 3600 + 58 * 60);

constexpr int64_t At(int hour, int minute) {
    return kMidnight + hour * 3600 + minute * 60;
}

// The log times of the records the service stored.
std::vector<int64_t> LogTimes(const std::vector<dev::StoredScreenRecord>& records) {
    std::vector<int64_t> times;
    for (const dev::StoredScreenRecord& record : records) {
        times.push_back(record.logTime);
    }
    return times;
}

std::vector<int64_t> Between(const std::vector<int64_t>& times, int64_t from, int64_t to) {
    std::vector<int64_t> inside;
    std::copy_if(times.begin(), times.end(), std::back_inserter(inside),
                 [&](int64_t t) { return t >= from && t < to; });
    return inside;
}

// The request files (not the images) of the client's cache.
std::vector<std::string> RequestFiles(const SimulatedDayRig& day) {
    std::vector<std::string> names = day.tray.requestFiles();
    std::erase_if(names, [](const std::string& name) { return name.rfind("req_", 0) != 0; });
    return names;
}

// Whether `wanted` occurs in `items` in its order, other items between.
bool InOrder(const std::vector<std::string>& items, const std::vector<std::string>& wanted) {
    auto next = wanted.begin();
    for (const std::string& item : items) {
        if (next != wanted.end() && item == *next) {
            ++next;
        }
    }
    return next == wanted.end();
}

// What a day leaves to compare with another run: the client's files at the end of the outage
// and at the end of the day; and the spans of true time no slot may be recorded in.
struct DayFiles {
    std::map<std::string, std::string> duringOutage;
    std::map<std::string, std::string> atEnd;
    std::vector<std::pair<int64_t, int64_t>> unrecorded;
    // The server times an idle check window was open in while the client logged.
    std::vector<std::pair<int64_t, int64_t>> idleCheckOpen;
    // The server times of the lunch break: intervals ending there counted nothing.
    std::pair<int64_t, int64_t> lunch;
};

void LogInAndStart(SimulatedDayRig& day) {
    ASSERT_EQ(day.logIn("alice@example.com", "Pa55 w0rd!x"), LoginRequest::kLoggedIn)
        << (day.lastLogin.message ? day.lastLogin.message->text : std::string("no message"));
    std::set<std::string> listed;
    for (const ProjectRecord& project : day.loginProjects) {
        listed.insert(project.id);
    }
    EXPECT_EQ(listed, (std::set<std::string>{"34", "35"}));
    EXPECT_EQ(day.tray.options.idleOperationTimePeriod, 60);
    day.tray.tray->loggedIn();
    day.advanceTo(At(9, 0));
    day.tray.chooseProject(0);
    day.tray.tray->projectConfirmed();
    day.tray.tray->RecordActivityHandler(1);
    EXPECT_TRUE(day.tray.loop.isActive(kActivityTimer));
    EXPECT_TRUE(day.tray.loop.isActive(kPostScreenshotTimer));
}

void WorkTheMorning(SimulatedDayRig& day) {
    day.advanceTo(At(9, 40));
    const std::vector<int64_t> stored = LogTimes(day.storedRecords());
    EXPECT_GE(stored.size(), 3u) << "a slot every ten minutes from 09:00";
    for (const dev::StoredScreenRecord& record : day.storedRecords()) {
        EXPECT_EQ(record.projectId, "34");
        EXPECT_TRUE(record.activityDigestOk) << record.logTime;
    }
}

void IdleHour(SimulatedDayRig& day, DayFiles& files) {
    day.typing = false;
    day.advanceTo(At(10, 39));
    EXPECT_FALSE(day.tray.tray->suspended()) << "59 minutes without input";
    day.advanceTo(At(10, 42));
    EXPECT_TRUE(day.tray.tray->suspended());
    EXPECT_THAT(day.tray.ui.calls,
                Contains("statusNotice 10 Tembrix is suspended due to inactivity."));
    day.advanceTo(At(10, 45));
    day.typing = true;
    // The reminder follows input more than two minutes after the first input seen.
    day.advance(2min);
    EXPECT_THAT(day.tray.ui.calls, Not(Contains(::testing::StartsWith("openSuspendReminder"))));
    day.advance(45s);
    EXPECT_THAT(day.tray.ui.calls,
                Contains("openSuspendReminder " + day.tray.tray->suspendedSince()));
    // "I want to resume it".
    day.tray.tray->resumeCommand();
    EXPECT_FALSE(day.tray.tray->suspended());
    files.unrecorded.emplace_back(At(10, 42), day.tray.serviceNow());
}

void DiscardOneSlot(SimulatedDayRig& day) {
    day.discardNext = true;
    for (int step = 0; step < 30 && day.discarded.empty(); ++step) {
        day.advance(1min);
    }
    ASSERT_EQ(day.discarded.size(), 1u);
    day.advanceTo(At(11, 30));
    EXPECT_THAT(LogTimes(day.storedRecords()), Not(Contains(day.discarded[0])));
}

std::string LowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string AsTyped(std::string text) {
    return text;
}

// Moves on one second at a time until `done`, at most `limit`; whether it came.
bool AdvanceUntil(SimulatedDayRig& day, const std::function<bool()>& done,
                  std::chrono::seconds limit) {
    for (std::chrono::seconds waited{0}; waited < limit && !done(); waited += 1s) {
        day.advance(1s);
    }
    return done();
}

int64_t ServerNow(const SimulatedDayRig& day) {
    return day.tray.serverClock.serverNow();
}

// The idle check comes two and a half hours after the task was confirmed at 09:00; the person
// types the code in lower case a minute later.
void AnswerTheIdleCheck(SimulatedDayRig& day, DayFiles& files) {
    ASSERT_TRUE(AdvanceUntil(
        day, [&] { return day.tray.tray->idleCheck().isOpen(); }, 2min));
    const int64_t opened = At(11, 30);
    EXPECT_TRUE(day.tray.log.contains("NextIdleDetectionTime=" + std::to_string(opened) +
                                      " CurrentTime=" + std::to_string(opened)));
    ASSERT_EQ(day.tray.ui.idleView.opened.size(), 1u);
    const IdleCheckWindowContent& shown = day.tray.ui.idleView.opened.back();
    EXPECT_EQ(shown.title, "Tembrix - Attention");
    EXPECT_TRUE(shown.captcha);
    EXPECT_EQ(shown.code, day.tray.tray->idleCheck().code());
    EXPECT_EQ(shown.code.size(), 5u);
    day.advance(1min);
    day.answerIdleCheck(LowerCase);
    EXPECT_FALSE(day.tray.tray->idleCheck().isOpen());
    // The interval end of 11:31 found the window open and brought it to the front.
    EXPECT_THAT(day.tray.ui.idleView.calls, ::testing::ElementsAre("open", "front", "close"));
    EXPECT_FALSE(day.tray.tray->suspended());
    EXPECT_EQ(day.tray.tray->idleCheck().lastCheckTime(), ServerNow(day));
    files.idleCheckOpen.emplace_back(opened, ServerNow(day));
}

void ServiceAwayForAnHour(SimulatedDayRig& day, DayFiles& files) {
    day.advanceTo(At(11, 30));
    const size_t storedBefore = day.storedRecords().size();
    day.setOnline(false);
    day.advanceTo(At(12, 30));
    EXPECT_EQ(day.storedRecords().size(), storedBefore) << "nothing reaches the service";
    const std::vector<std::string> queued = RequestFiles(day);
    EXPECT_GE(queued.size(), 5u) << "a record for every slot of the hour waits on disk";
    files.duringOutage = day.clientFiles();
    day.setOnline(true);
    day.advance(2min);
    EXPECT_THAT(RequestFiles(day), IsEmpty());
    const std::vector<int64_t> stored = LogTimes(day.storedRecords());
    for (const std::string& name : queued) {
        const int64_t logTime = std::stoll(name.substr(std::string("req_12_").size()));
        EXPECT_EQ(std::count(stored.begin(), stored.end(), logTime), 1) << name;
    }
}

void SleepHalfAnHour(SimulatedDayRig& day, DayFiles& files) {
    day.advanceTo(At(12, 40));
    day.tray.loop.systemSleep(30min);
    EXPECT_EQ(day.tray.serviceNow(), At(13, 10));
    day.advance(5min);
    files.unrecorded.emplace_back(At(12, 41), At(13, 10));
}

// Waking from the sleep, the person is offered the slept time as offline time.
void OfflinePromptAfterWaking(SimulatedDayRig& day) {
    ASSERT_TRUE(day.tray.ui.offlinePrompt.has_value());
    EXPECT_THAT(day.tray.ui.calls, Contains("offlineTimeWindow " + std::to_string(At(12, 50)) +
                                            "-" + std::to_string(At(13, 10))));
    EXPECT_THAT(day.tray.ui.offlinePrompt->text, ::testing::HasSubstr("(20 minutes)"));
}

void SwitchToTheShop(SimulatedDayRig& day) {
    day.advanceTo(At(13, 15));
    day.tray.foreground.window = ForegroundWindowInfo{"Shop admin - Browser", "/usr/bin/browser"};
    day.tray.chooseProject(1);
    day.tray.tray->projectConfirmed();
    day.tray.tray->RecordActivityHandler(1);
    day.advanceTo(At(13, 55));
    for (const dev::StoredScreenRecord& record : day.storedRecords()) {
        EXPECT_EQ(record.projectId, record.logTime > At(13, 15) ? "35" : "34") << record.logTime;
    }
}

// The suspend dialog with a reminder after 10 minutes: the reminder opens at the eleventh
// interval end after suspending; the person resumes.
void SuspendWithAReminder(SimulatedDayRig& day, DayFiles& files) {
    day.advanceTo(At(14, 0));
    const int64_t suspendedAt = ServerNow(day);
    day.tray.tray->DoSuspend(10, true);
    EXPECT_THAT(day.tray.ui.calls, Contains("statusNotice 0 Tembrix has been suspended"));
    const std::string reminder = "openSuspendReminder " + day.tray.tray->suspendedSince();
    const auto reminders = [&] {
        return std::count(day.tray.ui.calls.begin(), day.tray.ui.calls.end(), reminder);
    };
    const auto before = reminders();
    // The interval ends come on the minute since the session started at 13:15.
    day.advance(10min);
    EXPECT_EQ(day.tray.tray->suspendReminderCountdown(), 0);
    EXPECT_EQ(reminders(), before);
    day.advance(1min);
    EXPECT_EQ(day.tray.tray->suspendReminderCountdown(), -1);
    EXPECT_EQ(reminders(), before + 1);
    day.advance(30s);
    day.tray.tray->resumeCommand();
    EXPECT_FALSE(day.tray.tray->suspended());
    EXPECT_THAT(day.tray.ui.calls, Contains("statusNotice 0 Tembrix has been resumed"));
    files.unrecorded.emplace_back(suspendedAt, ServerNow(day));
}

// No input from 14:20 to 15:10: the first input after the break offers 14:30-15:10 as offline
// time, with the page address and its token, which no log line shows.
void LunchBreak(SimulatedDayRig& day, DayFiles& files) {
    day.advanceTo(At(14, 20));
    day.typing = false;
    day.tray.ui.offlinePrompt.reset();
    day.advanceTo(At(15, 10));
    EXPECT_FALSE(day.tray.ui.offlinePrompt.has_value());
    EXPECT_FALSE(day.tray.tray->suspended()) << "50 minutes stay below the idle operation";
    day.typing = true;
    day.advance(1min);
    ASSERT_TRUE(day.tray.ui.offlinePrompt.has_value());
    const OfflineTimePrompt& prompt = *day.tray.ui.offlinePrompt;
    EXPECT_EQ(prompt.start, At(14, 30));
    EXPECT_EQ(prompt.end, At(15, 10));
    EXPECT_EQ(prompt.text,
              "It looks that you have been away from your computer from " +
                  HourMinuteText(At(14, 30)) + " to " + HourMinuteText(At(15, 10)) +
                  " (40 minutes). \nDo you want to add the time period as your offline time?");
    const std::string expected =
        "https://service.test/offline?x=1&userid=12&projectid=35"
        "&activity_id=7&from_timestamp=" +
        std::to_string(At(14, 30)) + "&to_timestamp=" + std::to_string(At(15, 10)) +
        "&timestamp=1797238680&token=";
    EXPECT_EQ(prompt.address, expected + "s3cr3tT0ken");
    EXPECT_TRUE(day.tray.log.contains("[OfflineTimeURL] " + expected));
    EXPECT_FALSE(day.tray.log.contains("s3cr3tT0ken"));
    files.lunch = {At(14, 21), At(15, 10)};
}

// The person walks away at 15:40; the idle check of 15:45 is left to count down and suspends
// the client 621 seconds after it opened. Back at 16:05, the person types the code and resumes.
void IdleCheckLeftToExpire(SimulatedDayRig& day, DayFiles& files) {
    day.advanceTo(At(15, 40));
    day.typing = false;
    ASSERT_TRUE(AdvanceUntil(
        day, [&] { return day.tray.tray->idleCheck().isOpen(); }, 10min));
    const int64_t opened = ServerNow(day);
    EXPECT_EQ(opened, At(15, 45)) << "two and a half hours after the switch at 13:15";
    ASSERT_TRUE(AdvanceUntil(
        day, [&] { return day.tray.tray->suspended(); }, 15min));
    const int64_t suspendedAt = ServerNow(day);
    EXPECT_EQ(suspendedAt - opened, 600 + 21);
    const auto& statuses = day.tray.ui.idleView.statuses;
    ASSERT_GE(statuses.size(), 22u);
    EXPECT_EQ(statuses.back().text, "Due to non-response, the client has been suspended!");
    EXPECT_EQ(statuses[statuses.size() - 2].text, "The client will be suspended in 0 seconds");
    EXPECT_EQ(statuses[statuses.size() - 22].text, "The client will be suspended in 20 seconds");
    EXPECT_TRUE(day.tray.tray->idleCheck().isOpen()) << "the window stays open";
    files.idleCheckOpen.emplace_back(opened, suspendedAt);

    day.advanceTo(At(16, 5));
    day.typing = true;
    day.advance(1min);
    day.answerIdleCheck(AsTyped);
    EXPECT_EQ(day.tray.ui.idleView.calls.back(),
              "ask Confirm: Do you want to resume logging time?");
    day.tray.ui.idleView.answer(true);
    EXPECT_FALSE(day.tray.tray->suspended());
    EXPECT_FALSE(day.tray.tray->idleCheck().isOpen());
    files.unrecorded.emplace_back(suspendedAt, ServerNow(day));
}

// The slot starts of the records stored in [from, to).
std::vector<int64_t> SlotsRecorded(const SimulatedDayRig& day, int64_t from, int64_t to) {
    std::vector<int64_t> slots;
    for (const int64_t t : Between(LogTimes(day.storedRecords()), from, to)) {
        slots.push_back(t - t % 600);
    }
    return slots;
}

// The machine's clock is set back an hour while the service is reachable, and the service's
// clock has moved 90 seconds ahead meanwhile: the next time check re-synchronises with the
// service; no shutdown, and every slot keeps exactly one record.
void ClockResyncedWhileOnline(SimulatedDayRig& day) {
    day.advanceTo(At(16, 10));
    // Right after the slot's capture, so that the interval's own check finds the drift.
    const size_t captures = day.tray.capturer.captured.size();
    ASSERT_TRUE(AdvanceUntil(
        day, [&] { return day.tray.capturer.captured.size() > captures; }, 10min));
    day.shiftServiceClock(90);
    day.tray.clock.setWall(day.tray.clock.wallSeconds() - 3600);
    EXPECT_EQ(ServerNow(day) + 90, day.serviceClockNow());
    day.advance(2min);
    EXPECT_EQ(ServerNow(day), day.serviceClockNow());
    EXPECT_FALSE(day.tray.tray->terminating());
    EXPECT_TRUE(day.tray.log.contains("The time is out of sync, trying to sync time with server."));
    EXPECT_FALSE(day.tray.log.contains("Rebase server time to client time"));
    day.advanceTo(At(16, 40));
    EXPECT_THAT(SlotsRecorded(day, At(16, 10), At(16, 40)),
                ::testing::ElementsAre(At(16, 10), At(16, 20), At(16, 30)));
}

// The service limits the day to 310 minutes, its day ending at 17:00 UTC (zone +7). The limit is
// reached in the afternoon: the next interval end suspends the client and opens the project
// dialog with the message. The person confirms the task again in the day's last slot, where
// the limit lets the session go on; at 17:00 a new day starts with nothing logged.
void DailyLimitReached(SimulatedDayRig& day, DayFiles& files) {
    const auto limitDialog = [&] {
        return std::count(day.tray.ui.calls.begin(), day.tray.ui.calls.end(),
                          "openProjectDialog 100078") > 0;
    };
    ASSERT_TRUE(AdvanceUntil(day, limitDialog, 20min));
    const int64_t suspendedAt = ServerNow(day);
    EXPECT_TRUE(day.tray.tray->suspended());
    EXPECT_EQ(day.tray.tray->exceptionText(), "Your daily limit of 310 minutes has been reached.");
    EXPECT_TRUE(day.tray.log.contains(
        "Daily Limit has been reached (currentDate=2026-12-14, todayLoggedMinutesBase=0, "
        "minutesLoggedToday=310, dailyLimitMinutes=310, dailyLimitTimezone=7)"));
    day.advanceTo(At(16, 51));
    EXPECT_TRUE(day.tray.tray->suspended());
    EXPECT_GE(ServerNow(day), At(16, 50)) << "the last slot of the day in the zone";
    day.tray.chooseProject(1);
    day.tray.tray->projectConfirmed();
    day.tray.tray->RecordActivityHandler(1);
    EXPECT_FALSE(day.tray.tray->suspended());
    EXPECT_EQ(day.tray.tray->appException().code, 0);
    files.unrecorded.emplace_back(suspendedAt, ServerNow(day));
    day.advance(2min);
    EXPECT_TRUE(day.tray.log.contains("However it is the last time slot of the date"));
    EXPECT_FALSE(day.tray.tray->suspended());
    day.advanceTo(At(17, 5));
    EXPECT_TRUE(
        day.tray.log.contains("previousDate=2026-12-14, currentDate=2026-12-15, "
                              "dailyLimitTimezone=7, todayLoggedMinutesBase=0)"));
    EXPECT_FALSE(day.tray.tray->suspended());
    EXPECT_THAT(SlotsRecorded(day, At(16, 50), At(17, 10)), Not(IsEmpty()));
}

void ClockSetBackWhileAway(SimulatedDayRig& day) {
    day.setOnline(false);
    ASSERT_TRUE(
        day.tray.loop.runUntil([&] { return day.tray.loop.isActive(kScreenshotTimer); }, 15min));
    day.tray.clock.setWall(day.tray.clock.wallSeconds() - 3600);
    for (int step = 0; step < 30 && !day.tray.tray->terminating(); ++step) {
        day.advance(1min);
    }
    EXPECT_TRUE(day.tray.tray->terminating());
    EXPECT_FALSE(day.tray.ui.quitRequested);
    day.tray.ui.answer(BoxAnswer::Ok);
    EXPECT_TRUE(day.tray.ui.quitRequested);
    EXPECT_THAT(day.tray.lifecycle.calls, Not(Contains("sendLogout")));
}

// The user operations without the sender's own.
std::vector<std::string> WithoutSends(std::vector<std::string> told) {
    std::erase(told, "add_screen");
    return told;
}

void CheckTheWholeDay(const SimulatedDayRig& day, const DayFiles& files) {
    const std::vector<int64_t> stored = LogTimes(day.storedRecords());
    for (const auto& [from, to] : files.unrecorded) {
        EXPECT_THAT(Between(stored, from, to), IsEmpty()) << from << "-" << to;
    }
    const std::set<int64_t> distinct(stored.begin(), stored.end());
    EXPECT_EQ(distinct.size(), stored.size()) << "at most one record per slot";
    for (const int64_t logTime : stored) {
        EXPECT_THAT(day.tray.capturer.captured, Contains(logTime));
    }
    EXPECT_THAT(day.deliveredActions(), Not(Contains("logout")));
    // The person's operations reach the service with the records, in the order they were made.
    std::vector<std::string> told;
    for (const dev::StoredScreenRecord& record : day.storedRecords()) {
        for (const dev::UserOperation& operation :
             day.service.loggedTime().operationsOf(record.id)) {
            told.push_back(operation.action);
        }
    }
    EXPECT_TRUE(InOrder(
        told, {"start", "idle_time", "suspend", "resume", "discard", "start", "suspend", "resume",
               "suspend", "resume", "time_sync", "time_sync", "suspend", "resume", "start"}))
        << ::testing::PrintToString(WithoutSends(told));
}

constexpr const char* kSuspendedMarker = "==Client Suspended==";

bool Inside(int64_t t, const std::pair<int64_t, int64_t>& span) {
    return t >= span.first && t <= span.second;
}

// The activity items the service stored carry each interval's counts, window and idle flag as
// the day scripted them.
void CheckActivityItems(const SimulatedDayRig& day, const DayFiles& files) {
    const std::string editor = ByteList("Editor - notes.txt");
    const std::string browser = ByteList("Shop admin - Browser");
    int editorNamed = 0;
    int browserNamed = 0;
    int lunchIntervals = 0;
    int flagged = 0;
    int markers = 0;
    for (const auto& [logTime, items] : day.storedActivityItems()) {
        EXPECT_FALSE(items.empty()) << logTime;
        for (const dev::ActivityItem& item : items) {
            const int64_t t = std::stoll(item.timestamp);
            const std::string where = std::to_string(logTime) + " item " + item.timestamp;
            if (item.appName == kSuspendedMarker) {
                // The marker of a suspension, at its first interval end (the idle hour's span
                // starts a little after the suspension, where the day knew of it).
                EXPECT_TRUE(std::any_of(files.unrecorded.begin(), files.unrecorded.end(),
                                        [&](const auto& span) {
                                            return Inside(t, {span.first - 120, span.second});
                                        }))
                    << where;
                ++markers;
                continue;
            }
            EXPECT_EQ(item.interval, "") << where << ": the default of 60 seconds goes unsaid";
            if (t <= At(9, 40)) {
                EXPECT_EQ(item.keystrokes, "12") << where;
                EXPECT_EQ(item.mouseClicks, "4") << where;
            }
            if (Inside(t, files.lunch)) {
                ++lunchIntervals;
                EXPECT_EQ(item.keystrokes, "0") << where;
                EXPECT_EQ(item.mouseClicks, "0") << where;
            }
            const bool idleCheckOpen =
                std::any_of(files.idleCheckOpen.begin(), files.idleCheckOpen.end(),
                            [&](const auto& span) { return Inside(t, span); });
            EXPECT_EQ(item.idleFlag == "1", idleCheckOpen) << where;
            flagged += idleCheckOpen ? 1 : 0;
            const std::string& named = t <= At(13, 15) ? editor : browser;
            EXPECT_THAT(item.appName, ::testing::AnyOf(named, "-ss-")) << where;
            editorNamed += item.appName == editor ? 1 : 0;
            browserNamed += item.appName == browser ? 1 : 0;
        }
    }
    EXPECT_GE(editorNamed, 1);
    EXPECT_GE(browserNamed, 1);
    EXPECT_EQ(lunchIntervals, 50);
    EXPECT_GE(flagged, 11);
    EXPECT_GE(markers, 3);
}

DayFiles RunDay(uint64_t seed) {
    SimulatedDayRig day(seed, kSeed);
    DayFiles files;
    LogInAndStart(day);
    WorkTheMorning(day);
    IdleHour(day, files);
    DiscardOneSlot(day);
    AnswerTheIdleCheck(day, files);
    ServiceAwayForAnHour(day, files);
    SleepHalfAnHour(day, files);
    OfflinePromptAfterWaking(day);
    SwitchToTheShop(day);
    SuspendWithAReminder(day, files);
    LunchBreak(day, files);
    IdleCheckLeftToExpire(day, files);
    ClockResyncedWhileOnline(day);
    DailyLimitReached(day, files);
    ClockSetBackWhileAway(day);
    CheckTheWholeDay(day, files);
    CheckActivityItems(day, files);
    files.atEnd = day.clientFiles();
    return files;
}

// The names of the files that differ between two runs, or are in one only.
std::vector<std::string> Differences(const std::map<std::string, std::string>& a,
                                     const std::map<std::string, std::string>& b) {
    std::set<std::string> names;
    for (const auto& [name, bytes] : a) {
        if (!b.contains(name) || b.at(name) != bytes) {
            names.insert(name);
        }
    }
    for (const auto& [name, bytes] : b) {
        if (!a.contains(name)) {
            names.insert(name);
        }
    }
    return {names.begin(), names.end()};
}

TEST(SimulatedDay, AWorkingDayIsRecordedDeliveredAndRepeatable) {
    const DayFiles first = RunDay(7);
    if (::testing::Test::HasFailure()) {
        return;
    }
    const DayFiles second = RunDay(7);
    EXPECT_FALSE(first.duringOutage.empty());
    EXPECT_THAT(Differences(first.duringOutage, second.duringOutage), IsEmpty());
    EXPECT_THAT(Differences(first.atEnd, second.atEnd), IsEmpty());
}

}  // namespace
}  // namespace tx

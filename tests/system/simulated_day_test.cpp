// A working day of the logging session under virtual time, against the development service's
// dispatcher in the same process: the real session controller, record builder, request cache
// and cache sender, a real login, an idle hour, a discarded screenshot, an hour without the
// service, a system sleep, a project switch and a clock set back while the service is away. Two
// runs with the same seed leave the same files.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/ctray.h"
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

[user]
id = 12
name = alice@example.com
password = Pa55 w0rd!x
projects = 34, 35

[project]
id = 34
name = Web Site

[project]
id = 35
name = Shop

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

void SwitchToTheShop(SimulatedDayRig& day) {
    day.advanceTo(At(13, 15));
    day.tray.chooseProject(1);
    day.tray.tray->projectConfirmed();
    day.tray.tray->RecordActivityHandler(1);
    day.advanceTo(At(13, 55));
    for (const dev::StoredScreenRecord& record : day.storedRecords()) {
        EXPECT_EQ(record.projectId, record.logTime > At(13, 15) ? "35" : "34") << record.logTime;
    }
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
    EXPECT_TRUE(InOrder(told, {"start", "idle_time", "suspend", "resume", "discard", "start"}))
        << ::testing::PrintToString(told);
}

DayFiles RunDay(uint64_t seed) {
    SimulatedDayRig day(seed, kSeed);
    DayFiles files;
    LogInAndStart(day);
    WorkTheMorning(day);
    IdleHour(day, files);
    DiscardOneSlot(day);
    ServiceAwayForAnHour(day, files);
    SleepHalfAnHour(day, files);
    SwitchToTheShop(day);
    ClockSetBackWhileAway(day);
    CheckTheWholeDay(day, files);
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

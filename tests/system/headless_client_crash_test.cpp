// The headless client killed with SIGKILL at the worst moments of a slot: while it captures, as
// it writes the record, while the service holds back the record's answer, while the storage holds
// back the screenshot's put, when it is idle and at random moments. Each cycle the development
// service is started again with its clock in a later slot, so that each client start logs a fresh
// slot. At the end every request file that was ever seen on disk is at the service once, with its
// screenshot, the request cache (bad/ too) is empty and no slot is there twice.
//
// TX_CRASH_SEED=<number> replays a run (the seed is printed); TX_CRASH_ROUNDS=<number> goes
// through the chosen phases that many times (default 1), TX_CRASH_RANDOM=<number> adds that many
// kills at random moments per round (default 1).

#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devservice/logged_time_store.h"
#include "devservice/object_store.h"
#include "engine/time_slot.h"
#include "tests/support/environment.h"
#include "tests/support/files.h"
#include "tests/support/temp_folder.h"
#include "tests/system/support/client_devservice_fixture.h"
#include "tests/system/support/headless_client_process.h"

namespace tx {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every slot captured from the first, an interval ending every 15 seconds, and records taken
// whatever their `mytime`: the service's clock jumps a slot ahead at every restart.
const std::string kSeed = std::string(R"([service]
mytime_tolerance = -1

[options]
debug = 1
firstslotprobability = 100
activityhistoryinterval = 15

)") + test::kSeed;

// The service's clock at its start, in seconds into a slot: the first interval end, 15 seconds
// after the login, chooses the slot's last snap minute, and the next one arms its capture, which
// follows within 30 seconds.
constexpr int64_t kSecondsIntoTheSlot = 514;
// Longest wait for a phase, and for the last client to deliver everything: the capture timer is
// armed anew at each interval end, so now and then the slot passes without one and the capture
// comes in the next slot's second minute.
constexpr auto kPhaseDeadline = 240s;
constexpr auto kPoll = 2ms;

// The log time of a request file name of user 12; -1 for any other name.
int64_t RequestLogTime(const std::string& name) {
    static const std::regex pattern("req_12_([0-9]+)a?\\.xml");
    std::smatch match;
    return std::regex_match(name, match, pattern) ? std::stoll(match[1]) : -1;
}

std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator entry(folder, ec); !ec && entry != fs::directory_iterator();
         entry.increment(ec)) {
        names.insert(entry->path().filename().string());
    }
    return names;
}

std::set<std::string> RequestsIn(const std::string& folder) {
    std::set<std::string> names = NamesIn(folder);
    std::erase_if(names, [](const std::string& name) { return RequestLogTime(name) < 0; });
    return names;
}

// Notes every request file that appears in the request cache, polling in its own thread.
class RequestWatch {
  public:
    explicit RequestWatch(std::string folder)
        : folder_(std::move(folder)), thread_([this](std::stop_token stop) { run(stop); }) {}

    std::set<std::string> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

  private:
    void run(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            const std::set<std::string> names = RequestsIn(folder_);
            {
                std::lock_guard lock(mutex_);
                seen_.insert(names.begin(), names.end());
            }
            std::this_thread::sleep_for(kPoll);
        }
    }

    const std::string folder_;
    mutable std::mutex mutex_;
    std::set<std::string> seen_;
    std::jthread thread_;
};

enum class Phase { Capture, RecordWrite, Send, Upload, Idle, Random };

struct PhasePlan {
    Phase phase;
    const char* name;
    // Faults in force at the service during the cycle.
    std::vector<std::string> faults;
};

const std::vector<PhasePlan> kChosenPhases{
    {Phase::Capture, "capture", {}},
    {Phase::RecordWrite, "record write", {}},
    {Phase::Send, "send with a delayed answer", {"action=addscreenrecord&delay_ms=6000"}},
    {Phase::Upload, "upload with a delayed storage put", {"action=storage&delay_ms=6000"}},
    {Phase::Idle, "idle", {}},
};

class HeadlessClientCrashTest : public testing::Test {
  protected:
    std::string cacheFolder() const { return client_.dataFolder() + "/req_cache"; }
    std::string imageFolder() const { return client_.dataFolder() + "/snaps_repo"; }

    // Starts the service with its clock in the next slot, and the client; false when either did
    // not start.
    bool startCycle(const std::vector<std::string>& faults) {
        const int64_t now = std::time(nullptr);
        slotStart_ = std::max(slotStart_ + kSlotSeconds, (now / kSlotSeconds + 1) * kSlotSeconds);
        std::string why;
        if (!client_.startService(slotStart_ + kSecondsIntoTheSlot - now, faults, why)) {
            ADD_FAILURE() << "the service did not start: " << why;
            return false;
        }
        ++cycle_;
        program_ = client_.startClient(output(), SIGKILL);
        return program_ && program_->started();
    }

    std::string output() const { return folder_ / ("client-" + std::to_string(cycle_) + ".txt"); }

    // Polls until `reached` holds or the client ended; true when it held.
    bool waitFor(const std::function<bool()>& reached) {
        const auto end = Clock::now() + kPhaseDeadline;
        while (!reached()) {
            if (program_->hasEnded() || Clock::now() >= end) {
                return false;
            }
            std::this_thread::sleep_for(kPoll);
        }
        return true;
    }

    // The session runs, and with it the cache sender.
    bool sessionStarted() const {
        return test::ReadWholeFile(output()).find("session:") != std::string::npos;
    }

    // Whether a request file of the cache is being uploaded: rewritten as its upload request.
    bool uploading() const {
        for (const std::string& name : RequestsIn(cacheFolder())) {
            if (test::ReadWholeFile(cacheFolder() + "/" + name).find("uploadscreen") !=
                std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Waits for the phase's moment; false when it never came.
    bool reach(Phase phase, std::chrono::microseconds randomDelay) {
        const std::set<std::string> imagesBefore = NamesIn(imageFolder());
        const std::set<std::string> requestsBefore = NamesIn(cacheFolder());
        // A new screenshot, or a new request file or its temporary file.
        const auto newEntry = [](const std::string& folder, const std::set<std::string>& before) {
            for (const std::string& name : NamesIn(folder)) {
                if (!before.contains(name) &&
                    (name.starts_with("screen") || name.starts_with("req_12_"))) {
                    return true;
                }
            }
            return false;
        };
        switch (phase) {
            case Phase::Capture:
                return waitFor([&] { return newEntry(imageFolder(), imagesBefore); });
            case Phase::RecordWrite:
                return waitFor([&] { return newEntry(cacheFolder(), requestsBefore); });
            case Phase::Send:
                // A queued record (the one the last kill left, else the cycle's own) is out and
                // its answer held back: the sender starts with the session.
                if (!waitFor(
                        [&] { return !RequestsIn(cacheFolder()).empty() && sessionStarted(); })) {
                    return false;
                }
                std::this_thread::sleep_for(2500ms);
                return true;
            case Phase::Upload:
                // Again the queued record first: sent, rewritten, its put held back.
                if (!waitFor([&] { return uploading(); })) {
                    return false;
                }
                std::this_thread::sleep_for(1500ms);
                return true;
            case Phase::Idle:
                // Logged in, everything queued delivered, the next capture still to come.
                if (!waitFor(
                        [&] { return RequestsIn(cacheFolder()).empty() && sessionStarted(); })) {
                    return false;
                }
                std::this_thread::sleep_for(2s);
                return true;
            case Phase::Random:
                std::this_thread::sleep_for(randomDelay);
                return true;
        }
        return false;
    }

    // Runs one cycle: start, wait for the phase, SIGKILL. The time from the start to the kill.
    Clock::duration killAt(const PhasePlan& plan, std::chrono::microseconds randomDelay) {
        SCOPED_TRACE(std::string("phase ") + plan.name);
        const auto start = Clock::now();
        if (!startCycle(plan.faults)) {
            ADD_FAILURE() << "the client did not start";
            return {};
        }
        const bool reached = reach(plan.phase, randomDelay);
        const auto spent = Clock::now() - start;
        if (program_->hasEnded()) {
            ADD_FAILURE() << "the client ended by itself: " << test::ReadWholeFile(output());
            return spent;
        }
        EXPECT_TRUE(reached) << "the moment never came: " << test::ReadWholeFile(output());
        program_->stop();
        ++kills_;
        std::printf("cycle %d: killed at %s after %lld ms\n", cycle_, plan.name,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(spent).count()));
        std::fflush(stdout);
        return spent;
    }

    // The last client: runs until every request seen is delivered, then logs out.
    void deliverTheRest() {
        ASSERT_TRUE(startCycle({}));
        // Logged in first: a SIGTERM before the client takes its signals would simply end it.
        const bool delivered = waitFor([&] {
            return sessionStarted() && RequestsIn(cacheFolder()).empty() && lostLogTimes().empty();
        });
        EXPECT_TRUE(delivered) << test::ReadWholeFile(output());
        kill(program_->pid(), SIGTERM);
        EXPECT_EQ(program_->wait(), 0) << test::ReadWholeFile(output());
    }

    std::vector<dev::StoredScreenRecord> storedRecords() const {
        auto store = dev::LoggedTimeStore::Open(client_.database());
        return store ? store.value()->recordsOf("12") : std::vector<dev::StoredScreenRecord>{};
    }

    // Whether the service holds the record's screenshot: put into its storage under the record's
    // id, or posted with the form under the file id.
    bool screenshotStored(const dev::StoredScreenRecord& record) const {
        auto objects = dev::ObjectStore::Open(client_.database());
        if (!objects) {
            return false;
        }
        for (const std::string& id : {record.fileId, record.id}) {
            if (!id.empty() && objects.value()->findKey("screen_" + id + ".jpg")) {
                return true;
            }
        }
        return false;
    }

    // The log times of request files seen on disk that the service does not hold with their
    // screenshot.
    std::set<int64_t> lostLogTimes() const {
        std::set<int64_t> delivered;
        for (const dev::StoredScreenRecord& record : storedRecords()) {
            if (screenshotStored(record)) {
                delivered.insert(record.logTime);
            }
        }
        std::set<int64_t> lost;
        for (const std::string& name : watch_.seen()) {
            if (!delivered.contains(RequestLogTime(name))) {
                lost.insert(RequestLogTime(name));
            }
        }
        return lost;
    }

    test::TempFolder folder_;
    test::HeadlessClientProcess client_{folder_, kSeed};
    RequestWatch watch_{client_.dataFolder() + "/req_cache"};
    std::unique_ptr<test::RunningProgram> program_;
    int64_t slotStart_ = 0;
    int cycle_ = 0;
    int kills_ = 0;
};

TEST_F(HeadlessClientCrashTest, KilledAtEveryPhaseAndAtRandomTheClientLosesAndRepeatsNoSlot) {
    const uint64_t seed = test::NumberFromEnvironment("TX_CRASH_SEED", std::random_device{}());
    const uint64_t rounds = test::NumberFromEnvironment("TX_CRASH_ROUNDS", 1);
    const uint64_t randomKills = test::NumberFromEnvironment("TX_CRASH_RANDOM", 1);
    std::printf(
        "headless client crash test: TX_CRASH_SEED=%llu TX_CRASH_ROUNDS=%llu "
        "TX_CRASH_RANDOM=%llu\n",
        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(rounds),
        static_cast<unsigned long long>(randomKills));
    SCOPED_TRACE("TX_CRASH_SEED=" + std::to_string(seed));
    std::mt19937_64 random(seed);

    for (uint64_t round = 0; round < rounds && !HasFailure(); ++round) {
        // The record write cycle's length, a start to a new record, is the span random kills
        // are drawn from, so that they land in every phase.
        Clock::duration span = 40s;
        for (const PhasePlan& plan : kChosenPhases) {
            const Clock::duration spent = killAt(plan, {});
            if (plan.phase == Phase::RecordWrite) {
                span = spent;
            }
        }
        std::uniform_int_distribution<int64_t> delay(
            0, std::chrono::duration_cast<std::chrono::microseconds>(span).count());
        for (uint64_t kill = 0; kill < randomKills && !HasFailure(); ++kill) {
            killAt({Phase::Random, "a random moment", {}},
                   std::chrono::microseconds(delay(random)));
        }
    }
    deliverTheRest();

    const std::vector<dev::StoredScreenRecord> records = storedRecords();
    std::map<int64_t, int> perSlot;
    for (const dev::StoredScreenRecord& record : records) {
        ++perSlot[record.logTime / kSlotSeconds];
    }
    int duplicated = 0;
    for (const auto& [slot, count] : perSlot) {
        duplicated += count - 1;
    }
    const std::set<int64_t> lost = lostLogTimes();
    std::printf(
        "%d kills, %zu request files seen, %zu slots at the service, %zu lost, %d "
        "duplicated\n",
        kills_, watch_.seen().size(), records.size(), lost.size(), duplicated);
    EXPECT_TRUE(lost.empty()) << ::testing::PrintToString(lost);
    EXPECT_EQ(duplicated, 0);
    EXPECT_TRUE(RequestsIn(cacheFolder()).empty())
        << ::testing::PrintToString(NamesIn(cacheFolder()));
    EXPECT_TRUE(NamesIn(cacheFolder() + "/bad").empty())
        << ::testing::PrintToString(NamesIn(cacheFolder() + "/bad"));
}

}  // namespace
}  // namespace tx

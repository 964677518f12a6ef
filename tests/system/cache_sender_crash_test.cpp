// The cache sender killed at random moments: a program that drains the request cache into the
// development service is started again and again and killed with SIGKILL after a random delay;
// once it is let run to its end, the service must hold every slot once with its screenshot and
// the cache must be empty.
//
// TX_CRASH_SEED=<number> replays a run (the seed is printed); TX_CRASH_KILLS=<number> asks for
// more kills than the default 200, TX_CRASH_RECORDS=<number> for more records per fill than 12.

#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "devservice/logged_time_store.h"
#include "devservice/object_store.h"
#include "foundation/logger.h"
#include "tests/support/cache_sender_rig.h"
#include "tests/support/environment.h"
#include "tests/support/fake_server_time.h"
#include "tests/support/files.h"
#include "tests/support/loopback_port.h"
#include "tests/support/run_program.h"
#include "tests/support/slot_record_writer.h"
#include "tests/support/temp_folder.h"
#include "tests/system/support/client_devservice_fixture.h"
#include "tests/system/support/devservice_process.h"

namespace tx {
namespace {

using test::SlotRecordWriter;

// Records written each time the cache has run empty: few enough that the kills, drawn over the
// time one fill takes to drain, keep the test short.
constexpr uint64_t kDefaultRecordsPerFill = 12;
constexpr int kDefaultKills = 200;
constexpr int64_t kFirstSlot = 1790000400;

class CacheSenderCrashTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(codec_);
        port_ = test::FreeLoopbackPort();
        service_ = std::make_unique<test::DevServiceProcess>(
            std::string(TX_APP_FOLDER) + "txdevservice",
            std::vector<std::string>{"--http", std::to_string(port_), "--seed",
                                     folder_.write("seed.ini", test::kSeed), "--db",
                                     folder_ / "service.db"},
            folder_ / "service.txt");
        ASSERT_TRUE(service_->waitUntilReady(port_))
            << test::ReadWholeFile(folder_ / "service.txt");
        clock_.now = std::chrono::duration_cast<std::chrono::seconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
        writer_ = std::make_unique<SlotRecordWriter>(
            cacheFolder(), folder_ / "data/snaps_repo",
            RecordSessionValues{"12", std::string(40, 'k'), 1, true, 60}, clock_, **codec_, log_);
    }

    std::string cacheFolder() const { return folder_ / "data/req_cache"; }

    // Writes the next records into the cache.
    void fill() {
        for (uint64_t n = 0; n < recordsPerFill_; ++n) {
            const int64_t t = kFirstSlot + static_cast<int64_t>(written_.size()) * 600;
            ASSERT_TRUE(writer_->write({.logTime = t}));
            written_.push_back(t);
        }
    }

    test::RunningProgram startDrain() {
        test::SpawnOptions options;
        options.outputFile = folder_ / "drain.txt";
        options.errorFile = options.outputFile;
        options.stopSignal = SIGKILL;
        return test::RunningProgram(
            TX_CACHE_DRAIN_PROBE,
            {std::to_string(port_), folder_ / "data", test::kUserName, test::kPassword}, options);
    }

    test::TempFolder folder_;
    Result<std::unique_ptr<TextCodec>> codec_ = MakeTextCodec();
    NullLogger log_;
    test::FakeServerTime clock_;
    int port_ = 0;
    std::unique_ptr<test::DevServiceProcess> service_;
    std::unique_ptr<SlotRecordWriter> writer_;
    std::vector<int64_t> written_;
    uint64_t recordsPerFill_ =
        test::NumberFromEnvironment("TX_CRASH_RECORDS", kDefaultRecordsPerFill);
};

TEST_F(CacheSenderCrashTest, KilledAtRandomMomentsTheSenderDeliversEverySlotOnce) {
    const uint64_t seed = test::NumberFromEnvironment("TX_CRASH_SEED", std::random_device{}());
    const uint64_t wantedKills = test::NumberFromEnvironment("TX_CRASH_KILLS", kDefaultKills);
    std::printf(
        "cache sender crash test: TX_CRASH_SEED=%llu TX_CRASH_KILLS=%llu "
        "TX_CRASH_RECORDS=%llu\n",
        static_cast<unsigned long long>(seed), static_cast<unsigned long long>(wantedKills),
        static_cast<unsigned long long>(recordsPerFill_));
    SCOPED_TRACE("TX_CRASH_SEED=" + std::to_string(seed));
    std::mt19937_64 random(seed);

    // One whole drain of a fill, undisturbed, gives the span the kill delays are drawn from, so
    // that they land in every phase: start, login, sends, rewrites, uploads and deletions.
    fill();
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(startDrain().wait(), 0) << test::ReadWholeFile(folder_ / "drain.txt");
    const auto span =
        std::max<int64_t>(20000, std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now() - start)
                                     .count());
    std::printf("kill delays from 0 to %lld us\n", static_cast<long long>(span));
    std::uniform_int_distribution<int64_t> delay(0, span);

    uint64_t kills = 0;
    uint64_t runs = 0;
    while (kills < wantedKills && runs < wantedKills * 20) {
        if (test::CacheSenderRig::NamesIn(cacheFolder()).empty()) {
            fill();
        }
        test::RunningProgram drain = startDrain();
        ASSERT_TRUE(drain.started());
        std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
        ++runs;
        if (drain.hasEnded()) {
            ASSERT_EQ(drain.wait(), 0) << test::ReadWholeFile(folder_ / "drain.txt");
            continue;
        }
        drain.stop();
        ++kills;
    }
    std::printf("%llu runs, %llu killed, %zu slots\n", static_cast<unsigned long long>(runs),
                static_cast<unsigned long long>(kills), written_.size());
    ASSERT_EQ(kills, wantedKills);
    ASSERT_EQ(startDrain().wait(), 0) << test::ReadWholeFile(folder_ / "drain.txt");

    auto records = dev::LoggedTimeStore::Open(folder_ / "service.db");
    ASSERT_TRUE(records) << records.message();
    auto objects = dev::ObjectStore::Open(folder_ / "service.db");
    ASSERT_TRUE(objects) << objects.message();
    const std::vector<dev::StoredScreenRecord> stored = records.value()->recordsOf("12");
    std::set<int64_t> storedTimes;
    for (const dev::StoredScreenRecord& record : stored) {
        storedTimes.insert(record.logTime);
    }
    EXPECT_EQ(stored.size(), written_.size());
    EXPECT_EQ(storedTimes, std::set<int64_t>(written_.begin(), written_.end()));
    for (const dev::StoredScreenRecord& record : stored) {
        SCOPED_TRACE("slot " + std::to_string(record.logTime));
        EXPECT_TRUE(record.imagesUploaded);
        const std::string fileId = "12_" + std::to_string(record.logTime);
        EXPECT_EQ(record.fileId, fileId);
        const auto screenshot = objects.value()->get("form", "screen_" + fileId + ".jpg");
        ASSERT_TRUE(screenshot);
        EXPECT_EQ(screenshot->bytes, SlotRecordWriter::ScreenshotBytes(record.logTime));
    }
    EXPECT_TRUE(test::CacheSenderRig::NamesIn(cacheFolder()).empty())
        << ::testing::PrintToString(test::CacheSenderRig::NamesIn(cacheFolder()));
    EXPECT_TRUE(test::CacheSenderRig::NamesIn(cacheFolder() + "/bad").empty())
        << ::testing::PrintToString(test::CacheSenderRig::NamesIn(cacheFolder() + "/bad"));
}

}  // namespace
}  // namespace tx

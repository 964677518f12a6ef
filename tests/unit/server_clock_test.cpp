#include "engine/server_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/fake_clock.h"
#include "tests/support/recording_logger.h"

namespace tx {
namespace {

using test::FakeClock;

class ServerClockTest : public ::testing::Test {
  protected:
    FakeClock clock_;
    test::RecordingLogger logger_;
    ServerClock serverClock_{clock_, logger_};
};

TEST_F(ServerClockTest, BeforeAnyReadingCountsBootSeconds) {
    clock_.boot = 777;
    clock_.wall = 1'789'916'645;

    EXPECT_EQ(serverClock_.serverNow(), 777);
    EXPECT_EQ(serverClock_.localNow(), 1'789'916'645);
    const ServerClock::Reference reference = serverClock_.reference();
    EXPECT_EQ(reference.server, 0);
    EXPECT_EQ(reference.tick, 0);
    EXPECT_EQ(reference.local, 0);
}

TEST_F(ServerClockTest, CountsBootSecondsFromTheReadingWhateverTheWallClockDoes) {
    const int64_t readings[] = {1'789'916'645, 0, int64_t{1} << 33};
    for (const int64_t reading : readings) {
        SCOPED_TRACE(reading);
        clock_.boot = 5000;
        clock_.wall = 1'789'916'000;
        serverClock_.NS_SetServerReferenceTime(reading);

        clock_.boot = 5125;
        clock_.wall = 1'000;  // the user set the wall clock back

        EXPECT_EQ(serverClock_.serverNow(), reading + 125);
        EXPECT_EQ(serverClock_.localNow(), 1'000);
    }
}

TEST_F(ServerClockTest, ReadingTracesItsValues) {
    clock_.boot = int64_t{1} << 32;
    clock_.wall = 1'789'916'645;

    serverClock_.NS_SetServerReferenceTime(1'789'916'700);

    const std::vector<test::RecordingLogger::Entry> traces = logger_.traces();
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_EQ(traces[0].function, "NS_SetServerReferenceTime");
    EXPECT_EQ(traces[0].message,
              "[TIME INITIALIZATION] LocalTime=1789916645, LocalTick=4294967296, "
              "ServerTime=1789916700, TimeDiff(client-server)=55");
    EXPECT_EQ(traces[0].file, TraceFile::ScreenRecord);
    const ServerClock::Reference reference = serverClock_.reference();
    EXPECT_EQ(reference.server, 1'789'916'700);
    EXPECT_EQ(reference.tick, int64_t{1} << 32);
    EXPECT_EQ(reference.local, 1'789'916'645);
}

TEST_F(ServerClockTest, AbsurdReadingSaturatesInsteadOfOverflowing) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    clock_.boot = 10;
    clock_.wall = -5;
    serverClock_.NS_SetServerReferenceTime(kMax);
    clock_.boot = 20;

    EXPECT_EQ(serverClock_.serverNow(), kMax);
    EXPECT_EQ(logger_.traces().back().message,
              "[TIME INITIALIZATION] LocalTime=-5, LocalTick=10, ServerTime=" +
                  std::to_string(kMax) + ", TimeDiff(client-server)=" + std::to_string(kMax));
}

// Each thread sees its own boot and wall clocks: the writer's follow the reading it is about to
// take, the readers' stay at zero. A reader then gets server - tick of one reading, which is
// (kFactor - 1) * k for a whole reading k and something else for any mix of two readings.
thread_local int64_t tlsClockSeconds = 0;

class PerThreadClock final : public Clock {
  public:
    int64_t wallSeconds() const override { return tlsClockSeconds; }
    int64_t bootSeconds() const override { return tlsClockSeconds; }
};

TEST(ServerClockConcurrency, ReadersNeverMixTwoReadings) {
    constexpr int64_t kFactor = int64_t{1} << 32;
    constexpr int64_t kReadings = 100'000;
    constexpr int kReaders = 3;
    PerThreadClock clock;
    NullLogger logger;
    ServerClock serverClock(clock, logger);
    std::atomic<bool> done{false};
    std::atomic<int64_t> mixed{0};

    std::vector<std::thread> readers;
    for (int r = 0; r < kReaders; ++r) {
        readers.emplace_back([&] {
            while (!done.load()) {
                const int64_t now = serverClock.serverNow();  // server - tick + 0
                const ServerClock::Reference reference = serverClock.reference();
                const bool whole = now % (kFactor - 1) == 0 &&
                                   reference.server == reference.tick * kFactor &&
                                   reference.local == reference.tick;
                if (!whole) {
                    mixed.fetch_add(1);
                }
            }
        });
    }
    for (int64_t k = 1; k <= kReadings; ++k) {
        tlsClockSeconds = k;
        serverClock.NS_SetServerReferenceTime(k * kFactor);
    }
    done = true;
    for (std::thread& reader : readers) {
        reader.join();
    }

    EXPECT_EQ(mixed.load(), 0);
    EXPECT_EQ(serverClock.serverNow(), kReadings * kFactor);  // this thread's clock is at k
}

}  // namespace
}  // namespace tx

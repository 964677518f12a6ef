#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "protocol/network_detection_thread.h"
#include "protocol/request_sender.h"
#include "tests/support/session_test.h"

namespace tx::test {
namespace {

using std::chrono::milliseconds;

// Returns at once; allows `pauses` pauses, then reports a stop and tells the test.
class CountedSleep final : public StoppableSleep {
  public:
    explicit CountedSleep(int pauses) : pauses_(pauses) {}
    bool sleepFor(milliseconds duration) override {
        std::lock_guard lock(mutex_);
        durations_.push_back(duration);
        if (stopped_ || static_cast<int>(durations_.size()) > pauses_) {
            if (!finished_) {
                finished_ = true;
                done_.set_value();
            }
            return false;
        }
        return true;
    }
    void stop() override {
        std::lock_guard lock(mutex_);
        stopped_ = true;
    }
    std::future<void> done() { return done_.get_future(); }
    std::vector<milliseconds> durations() const {
        std::lock_guard lock(mutex_);
        return durations_;
    }

  private:
    mutable std::mutex mutex_;
    int pauses_;
    bool stopped_ = false;
    bool finished_ = false;
    std::vector<milliseconds> durations_;
    std::promise<void> done_;
};

class NetworkThreadTest : public LoggedInSessionTest {
  protected:
    std::unique_ptr<NetworkDetectionThread> makeThread(std::unique_ptr<StoppableSleep> sleep) {
        return std::make_unique<NetworkDetectionThread>(
            sender_, session_, serverClock_, [this] { return 1000 * ++measurements_; },
            [] {
                return RequestTarget{kDispatcher, true, HttpVariation::WinInet};
            },
            log_, std::move(sleep));
    }

    static std::string Report(int bitsPerSecond) {
        const std::string body =
            "action=report_network&userid=12&bps=" + std::to_string(bitsPerSecond) +
            "&logtime=1700000000";
        return body + "&auth=" + Auth(body);
    }

    std::atomic<int> measurements_ = 0;
};

TEST_F(NetworkThreadTest, MeasuresAndReportsAfterAMinuteThenOncePerInterval) {
    winInet_.script = {Reply("statuscode=1"), NoReply(500, 0), Reply("statuscode=1")};
    auto owned = std::make_unique<CountedSleep>(3);
    CountedSleep& sleep = *owned;
    std::future<void> done = sleep.done();
    auto thread = makeThread(std::move(owned));
    ASSERT_TRUE(thread->start(300));
    done.wait();
    thread->stop();

    EXPECT_EQ(sleep.durations(),
              (std::vector<milliseconds>{milliseconds(60000), milliseconds(300000),
                                         milliseconds(300000), milliseconds(300000)}));
    ASSERT_EQ(winInet_.posts.size(), 3u);
    EXPECT_EQ(winInet_.posts[0].body, Report(1000));
    EXPECT_EQ(winInet_.posts[1].body, Report(2000));
    EXPECT_EQ(winInet_.posts[2].body, Report(3000));
    EXPECT_TRUE(winInet_.posts[0].options.validateCertificate);

    std::vector<std::string> threadLines;
    for (const std::string& line : log_.lines()) {
        if (line.rfind("trace|DetectNetworkSpeedThread|", 0) == 0) {
            threadLines.push_back(line.substr(31));
        }
    }
    EXPECT_EQ(threadLines, (std::vector<std::string>{
                               "Start thread for detecting network speed (interval=300)",
                               "Before detecting network speed",
                               "After detecting network speed, nBitsPerSecond=1000",
                               "After sending network speed to server, status=1",
                               "Before detecting network speed",
                               "After detecting network speed, nBitsPerSecond=2000",
                               "After sending network speed to server, status=0",
                               "Before detecting network speed",
                               "After detecting network speed, nBitsPerSecond=3000",
                               "After sending network speed to server, status=1",
                           }));
}

TEST_F(NetworkThreadTest, StartsOnlyOnceAndOnlyWithAnInterval) {
    auto thread = makeThread(std::make_unique<CountedSleep>(0));
    EXPECT_FALSE(thread->start(0));
    EXPECT_FALSE(thread->start(-5));
    EXPECT_TRUE(thread->start(60));
    EXPECT_FALSE(thread->start(60));
    thread->stop();
    EXPECT_FALSE(thread->start(60));
}

TEST_F(NetworkThreadTest, StopEndsTheFirstPauseAtOnce) {
    // With the real pause the thread would wait a minute; stop() must not.
    auto thread = makeThread(nullptr);
    ASSERT_TRUE(thread->start(3600));
    const auto before = std::chrono::steady_clock::now();
    thread->stop();
    // Far below the minute of the pause, far above any scheduling delay.
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(30));
    EXPECT_EQ(measurements_, 0);
    EXPECT_TRUE(winInet_.posts.empty());
}

TEST_F(NetworkThreadTest, DestroyingARunningThreadJoinsIt) {
    auto thread = makeThread(nullptr);
    ASSERT_TRUE(thread->start(3600));
    thread.reset();
    EXPECT_EQ(measurements_, 0);
}

}  // namespace
}  // namespace tx::test

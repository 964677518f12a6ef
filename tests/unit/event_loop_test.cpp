#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/realtime_event_loop.h"
#include "tests/support/virtual_event_loop.h"

namespace tx::test {
namespace {

using namespace std::chrono_literals;

class VirtualEventLoopTest : public ::testing::Test {
  protected:
    // A handler that notes its name and the virtual second it ran at.
    std::function<void()> note(const std::string& name) {
        return [this, name] { ran_.push_back(name + "@" + std::to_string(loop_.now() / 1000)); };
    }

    VirtualClock clock_{1790000000, 5000};
    VirtualEventLoop loop_{clock_};
    std::vector<std::string> ran_;
};

TEST_F(VirtualEventLoopTest, RunsByDueTimeThenArmingOrder) {
    loop_.startTimer(11, 20s, true, note("eleven"));
    loop_.startTimer(12, 40s, false, note("twelve"));
    loop_.startTimer(15, 40s, false, note("fifteen"));
    loop_.post(note("posted"));
    loop_.advance(60s);
    // A repeating timer is armed again each time it runs, after the others of that moment.
    EXPECT_EQ(ran_, (std::vector<std::string>{"posted@0", "eleven@20", "twelve@40", "fifteen@40",
                                              "eleven@40", "eleven@60"}));
    EXPECT_EQ(clock_.wallSeconds(), 1790000060);
    EXPECT_EQ(clock_.bootSeconds(), 5060);
    EXPECT_TRUE(loop_.isActive(11));
    EXPECT_FALSE(loop_.isActive(12));
}

TEST_F(VirtualEventLoopTest, ReArmingReplacesAndStoppingDisarms) {
    loop_.startTimer(12, 30s, false, note("first"));
    loop_.advance(20s);
    loop_.startTimer(12, 30s, false, note("second"));
    loop_.startTimer(14, 10s, true, note("fourteen"));
    loop_.advance(15s);
    loop_.stopTimer(14);
    loop_.advance(60s);
    EXPECT_EQ(ran_, (std::vector<std::string>{"fourteen@30", "second@50"}));
    EXPECT_FALSE(loop_.isActive(14));
}

// A handler may arm, stop and post; what it posts runs before later timers.
TEST_F(VirtualEventLoopTest, HandlersChangeTheScheduleAsTheyRun) {
    loop_.startTimer(11, 10s, true, [this] {
        ran_.push_back("tick@" + std::to_string(loop_.now() / 1000));
        if (loop_.now() == 20000) {
            loop_.stopTimer(11);
            loop_.post(note("after-stop"));
        }
    });
    loop_.startTimer(15, 25s, false, note("fifteen"));
    loop_.advance(60s);
    EXPECT_EQ(ran_,
              (std::vector<std::string>{"tick@10", "tick@20", "after-stop@20", "fifteen@25"}));
}

// While the machine sleeps the clocks move and the timers wait.
TEST_F(VirtualEventLoopTest, SystemSleepMovesTheClocksNotTheTimers) {
    loop_.startTimer(11, 60s, false, note("eleven"));
    loop_.advance(30s);
    loop_.systemSleep(1800s);
    EXPECT_EQ(clock_.wallSeconds(), 1790001830);
    loop_.advance(29s);
    EXPECT_TRUE(ran_.empty());
    loop_.advance(1s);
    EXPECT_EQ(ran_, std::vector<std::string>{"eleven@60"});
    EXPECT_EQ(clock_.bootSeconds(), 5000 + 60 + 1800);
    clock_.setWall(1780000000);
    loop_.advance(1s);
    EXPECT_EQ(clock_.wallSeconds(), 1780000001);
}

TEST_F(VirtualEventLoopTest, RunUntilStopsAtTheConditionOrTheLimit) {
    loop_.startTimer(11, 20s, true, note("eleven"));
    EXPECT_TRUE(loop_.runUntil([this] { return ran_.size() == 2; }, 1h));
    EXPECT_EQ(loop_.now(), 40000);
    EXPECT_FALSE(loop_.runUntil([] { return false; }, 30s));
    EXPECT_EQ(loop_.now(), 70000);
    loop_.post([this] { loop_.quit(); });
    loop_.advance(1h);
    EXPECT_TRUE(loop_.quitted());
    EXPECT_EQ(ran_.size(), 3u);
}

TEST(RealtimeEventLoop, RunsPostsAndTimersOnItsThreadUntilQuit) {
    RealtimeEventLoop loop;
    std::vector<std::string> ran;
    const std::thread::id runner = std::this_thread::get_id();
    bool onLoopThread = true;
    int ticks = 0;
    loop.startTimer(11, 1ms, true, [&] {
        onLoopThread = onLoopThread && std::this_thread::get_id() == runner;
        if (++ticks == 3) {
            loop.stopTimer(11);
            ran.push_back("ticked");
            loop.post([&] { loop.quit(); });
        }
    });
    std::thread poster([&] { loop.post([&] { ran.insert(ran.begin(), "posted"); }); });
    loop.run();
    poster.join();
    EXPECT_TRUE(onLoopThread);
    EXPECT_EQ(ticks, 3);
    EXPECT_FALSE(loop.isActive(11));
    EXPECT_EQ(ran.back(), "ticked");
}

// A quit ends one run; what was posted after it runs in the next.
TEST(RealtimeEventLoop, RunsAgainAfterAQuit) {
    RealtimeEventLoop loop;
    std::vector<std::string> ran;
    loop.post([&] {
        ran.push_back("first");
        loop.quit();
        loop.post([&] {
            ran.push_back("second");
            loop.quit();
        });
    });
    loop.run();
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    loop.run();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

// A timer armed from another thread while the loop waits for a much later one is not held up
// by it.
TEST(RealtimeEventLoop, ATimerArmedWhileWaitingIsSeen) {
    RealtimeEventLoop loop;
    loop.startTimer(12, 1h, false, [] {});
    std::thread armer([&] {
        std::this_thread::sleep_for(20ms);
        loop.startTimer(15, 1ms, false, [&] { loop.quit(); });
    });
    loop.run();
    armer.join();
    EXPECT_TRUE(loop.isActive(12));
    EXPECT_FALSE(loop.isActive(15));
}

}  // namespace
}  // namespace tx::test

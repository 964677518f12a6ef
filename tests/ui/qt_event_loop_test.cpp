#include "ui/qt_event_loop.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace tx {
namespace {

using namespace std::chrono_literals;

// Runs Qt's loop until `done` or two seconds have passed.
template <class Done>
bool ProcessUntil(Done done) {
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return done();
}

TEST(QtEventLoop, PostsFromAnyThreadRunOnTheGuiThreadInOrder) {
    QtEventLoop loop;
    std::vector<std::string> ran;
    const std::thread::id gui = std::this_thread::get_id();
    bool onGui = true;
    loop.post([&] { ran.push_back("first"); });
    std::thread poster([&] {
        loop.post([&] {
            onGui = onGui && std::this_thread::get_id() == gui;
            ran.push_back("from a thread");
        });
    });
    poster.join();
    loop.post([&] { ran.push_back("last"); });
    ASSERT_TRUE(ProcessUntil([&] { return ran.size() == 3; }));
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "from a thread", "last"}));
    EXPECT_TRUE(onGui);
}

// A handler may stop or re-arm its own timer; a stopped or replaced arming never fires again.
TEST(QtEventLoop, TimersRepeatReArmAndStop) {
    QtEventLoop loop;
    int ticks = 0;
    std::vector<std::string> ran;
    loop.startTimer(11, 1ms, true, [&] {
        if (++ticks == 3) {
            loop.stopTimer(11);
        }
    });
    loop.startTimer(12, 1h, false, [&] { ran.push_back("replaced"); });
    loop.startTimer(12, 1ms, false, [&] {
        ran.push_back("twelve");
        loop.startTimer(12, 1ms, false, [&] { ran.push_back("re-armed"); });
    });
    ASSERT_TRUE(ProcessUntil([&] { return ticks == 3 && ran.size() == 2; }));
    EXPECT_FALSE(loop.isActive(11));
    EXPECT_FALSE(loop.isActive(12));
    EXPECT_EQ(ran, (std::vector<std::string>{"twelve", "re-armed"}));
    loop.startTimer(14, 1h, false, [] {});
    EXPECT_TRUE(loop.isActive(14));
    loop.stopTimer(14);
    EXPECT_FALSE(loop.isActive(14));
    loop.stopTimer(99);  // never armed: nothing happens
}

TEST(QtEventLoop, NothingRunsAfterQuit) {
    QtEventLoop loop;
    bool ran = false;
    loop.post([&] { ran = true; });
    loop.startTimer(11, 1ms, true, [&] { ran = true; });
    loop.quit();
    // A call posted after them on another loop runs after what was queued before it, and after
    // the 1 ms timer would have fired.
    QtEventLoop later;
    bool sentinel = false;
    later.startTimer(1, 20ms, false, [&] { sentinel = true; });
    ASSERT_TRUE(ProcessUntil([&] { return sentinel; }));
    EXPECT_FALSE(ran);
    EXPECT_FALSE(loop.isActive(11));
    EXPECT_TRUE(loop.quitted());
}

}  // namespace
}  // namespace tx

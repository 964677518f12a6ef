#include "engine/thread_task_runner.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace tx {
namespace {

// Threads of ended tasks do not pile up over a long session: the next start joins them.
TEST(ThreadTaskRunner, JoinsEndedTasksAtTheNextStartAndTheRestAtTheEnd) {
    ThreadTaskRunner runner;
    std::atomic<int> ended{0};
    for (int n = 0; n < 3; ++n) {
        runner.run([&ended] { ++ended; });
    }
    while (ended < 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::atomic<bool> release{false};
    runner.run([&release, &ended] {
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ++ended;
    });
    // The three ended threads could only be gone if the start joined them (a thread's end is
    // flagged just before it returns, so allow it that last step).
    for (int tries = 0; runner.running() > 1 && tries < 5000; ++tries) {
        runner.run([] {});
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_LE(runner.running(), 2u);
    release = true;
    runner.joinAll();
    EXPECT_EQ(runner.running(), 0u);
    EXPECT_EQ(ended, 4);
}

}  // namespace
}  // namespace tx

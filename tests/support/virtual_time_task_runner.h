#pragma once

#include <functional>

#include "engine/task_runner.h"
#include "tests/support/virtual_event_loop.h"

namespace tx::test {

// Runs each task at once on the test's thread, as work that takes virtual time: a task that
// spends time (VirtualEventLoop::spendWorkTime) hands its result to the loop that long after it
// started, and the session's timers go on meanwhile. Without spent time it is an inline runner.
class VirtualTimeTaskRunner final : public TaskRunner {
  public:
    explicit VirtualTimeTaskRunner(VirtualEventLoop& loop) : loop_(loop) {}

    void run(std::function<void()> task) override {
        ++tasksRun;
        loop_.runWork(task);
    }
    void joinAll() override {}

    int tasksRun = 0;

  private:
    VirtualEventLoop& loop_;
};

}  // namespace tx::test

#pragma once

#include <functional>

#include "engine/task_runner.h"

namespace tx::test {

// Runs each task to its end at once, on the caller's thread, so a test under virtual time sees
// the work done before the next step; counts the tasks it ran.
class InlineTaskRunner final : public TaskRunner {
  public:
    void run(std::function<void()> task) override {
        ++tasksRun;
        task();
    }
    void joinAll() override {}

    int tasksRun = 0;
};

}  // namespace tx::test

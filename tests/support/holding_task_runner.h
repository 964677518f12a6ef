#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "engine/task_runner.h"

namespace tx::test {

// Holds every task until the test lets it run, so a test can look at the session while the
// work is still out.
class HoldingTaskRunner final : public TaskRunner {
  public:
    void run(std::function<void()> task) override { held.push_back(std::move(task)); }
    void joinAll() override { releaseAll(); }

    // Runs the oldest held task; false when none is held.
    bool releaseOne() {
        if (held.empty()) {
            return false;
        }
        std::function<void()> task = std::move(held.front());
        held.pop_front();
        task();
        return true;
    }
    void releaseAll() {
        while (releaseOne()) {
        }
    }

    std::deque<std::function<void()>> held;
};

}  // namespace tx::test

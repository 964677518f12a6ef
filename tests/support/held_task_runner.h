#pragma once

#include <deque>
#include <functional>
#include <utility>

#include "engine/task_runner.h"

namespace tx::test {

// Holds every task until the test releases it, so a test sees what the loop does while the
// work has not ended.
class HeldTaskRunner final : public TaskRunner {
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

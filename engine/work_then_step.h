#pragma once

#include <utility>

#include "engine/event_loop.h"
#include "engine/task_runner.h"

namespace tx {

// Runs `work` (network or capture work that may block) on `runner`, then posts `step` with its
// result to `loop`, where the session goes on. Both are copied into the task; the step runs on
// the loop whatever thread the work ran on.
template <class Work, class Step>
void RunWorkThenStep(TaskRunner& runner, EventLoop& loop, Work work, Step step) {
    runner.run([&loop, work = std::move(work), step = std::move(step)]() mutable {
        auto result = work();
        loop.post([step, result = std::move(result)]() mutable { step(std::move(result)); });
    });
}

}  // namespace tx

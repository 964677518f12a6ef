#pragma once

#include <functional>

namespace tx {

// Runs the session's work off its event loop: captures, record building, requests. The work
// hands its result back by posting to the loop. Under virtual time each task runs to its end
// at once, so the order of events is fixed.
class TaskRunner {
  public:
    virtual ~TaskRunner() = default;
    virtual void run(std::function<void()> task) = 0;
    // Waits for every task started so far.
    virtual void joinAll() = 0;
};

}  // namespace tx

#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/task_runner.h"

namespace tx {

// One thread per task, owned here: ended threads are joined when the next task starts, the rest
// by joinAll() and at the latest when the runner goes.
class ThreadTaskRunner final : public TaskRunner {
  public:
    ThreadTaskRunner() = default;
    ~ThreadTaskRunner() override { joinAll(); }
    ThreadTaskRunner(const ThreadTaskRunner&) = delete;
    ThreadTaskRunner& operator=(const ThreadTaskRunner&) = delete;

    void run(std::function<void()> task) override;
    void joinAll() override;
    // Threads started and not joined yet.
    size_t running() const;

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    void joinEnded();

    mutable std::mutex mutex_;
    std::vector<Worker> workers_;
};

}  // namespace tx

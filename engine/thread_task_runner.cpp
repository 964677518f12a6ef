#include "engine/thread_task_runner.h"

namespace tx {

void ThreadTaskRunner::run(std::function<void()> task) {
    joinEnded();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([task = std::move(task), done] {
        task();
        *done = true;
    });
    std::lock_guard lock(mutex_);
    workers_.push_back({std::move(thread), std::move(done)});
}

void ThreadTaskRunner::joinAll() {
    std::vector<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (Worker& worker : workers) {
        worker.thread.join();
    }
}

size_t ThreadTaskRunner::running() const {
    std::lock_guard lock(mutex_);
    return workers_.size();
}

void ThreadTaskRunner::joinEnded() {
    std::lock_guard lock(mutex_);
    std::erase_if(workers_, [](Worker& worker) {
        if (!*worker.done) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

}  // namespace tx

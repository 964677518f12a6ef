#include "engine/realtime_event_loop.h"

#include <optional>

namespace tx {

void RealtimeEventLoop::post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }
    wake_.notify_all();
}

void RealtimeEventLoop::startTimer(TimerId id, std::chrono::milliseconds interval, bool repeat,
                                   std::function<void()> onTimer) {
    {
        std::lock_guard lock(mutex_);
        timers_[id] =
            Timer{Clock::now() + interval, interval, repeat, std::move(onTimer), ++armings_};
        ++changes_;
    }
    wake_.notify_all();
}

void RealtimeEventLoop::stopTimer(TimerId id) {
    std::lock_guard lock(mutex_);
    timers_.erase(id);
    ++changes_;
}

bool RealtimeEventLoop::isActive(TimerId id) const {
    std::lock_guard lock(mutex_);
    return timers_.contains(id);
}

void RealtimeEventLoop::quit() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
}

std::function<void()> RealtimeEventLoop::takeNext() {
    if (!posted_.empty()) {
        std::function<void()> task = std::move(posted_.front());
        posted_.pop_front();
        return task;
    }
    // The earliest due timer; a tie goes to the one armed first.
    auto next = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (next == timers_.end() || it->second.due < next->second.due ||
            (it->second.due == next->second.due && it->second.arming < next->second.arming)) {
            next = it;
        }
    }
    if (next == timers_.end() || next->second.due > Clock::now()) {
        return {};
    }
    std::function<void()> onTimer = next->second.onTimer;
    if (next->second.repeat) {
        next->second.due += next->second.interval;
        if (next->second.due < Clock::now()) {
            next->second.due = Clock::now() + next->second.interval;
        }
    } else {
        timers_.erase(next);
    }
    return onTimer;
}

void RealtimeEventLoop::run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
        if (std::function<void()> task = takeNext()) {
            lock.unlock();
            task();
            lock.lock();
            continue;
        }
        std::optional<Clock::time_point> due;
        for (const auto& [id, timer] : timers_) {
            if (!due || timer.due < *due) {
                due = timer.due;
            }
        }
        // A timer armed meanwhile may be due sooner: look again.
        const uint64_t seen = changes_;
        const auto ready = [this, seen] { return quit_ || !posted_.empty() || changes_ != seen; };
        if (due) {
            wake_.wait_until(lock, *due, ready);
        } else {
            wake_.wait(lock, ready);
        }
    }
    // The quit ended this run; a later run goes on with what is still posted.
    quit_ = false;
}

}  // namespace tx

#pragma once

// The session's event loop and clocks under virtual time: a working day runs in a moment and
// every run is the same.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <thread>
#include <tuple>
#include <utility>

#include "engine/event_loop.h"
#include "platform/clock.h"

namespace tx::test {

// The machine's clocks in milliseconds, moved by the virtual loop (and by a test for a clock
// jump); read as whole seconds like the real ones.
class VirtualClock final : public Clock {
  public:
    VirtualClock(int64_t wallSeconds, int64_t bootSeconds)
        : wallMs_(wallSeconds * 1000), bootMs_(bootSeconds * 1000) {}

    int64_t wallSeconds() const override { return wallMs_ / 1000; }
    int64_t bootSeconds() const override { return bootMs_ / 1000; }

    // Time passes: both clocks move.
    void pass(std::chrono::milliseconds duration) {
        wallMs_ += duration.count();
        bootMs_ += duration.count();
    }
    // The wall clock is set to another time; the boot clock goes on.
    void setWall(int64_t wallSeconds) { wallMs_ = wallSeconds * 1000; }

  private:
    std::atomic<int64_t> wallMs_;
    std::atomic<int64_t> bootMs_;
};

// Runs posted calls and timers in the order of their due time (then of their arming) on the test's
// thread, moving the virtual clocks to each one. Timer time stands still while the machine
// sleeps, as timers do.
class VirtualEventLoop final : public EventLoop {
  public:
    explicit VirtualEventLoop(VirtualClock& clock) : clock_(clock) {}

    // Posted from work (see runWork), the call arrives once the work is done.
    void post(std::function<void()> task) override {
        checkThread();
        events_.emplace(Key{now_ + workTime_, ++sequence_},
                        Event{std::move(task), std::nullopt, 0});
    }
    void startTimer(TimerId id, std::chrono::milliseconds interval, bool repeat,
                    std::function<void()> onTimer) override {
        checkThread();
        Timer& timer = timers_[id];
        timer = Timer{interval, repeat, std::move(onTimer), timer.generation + 1};
        events_.emplace(Key{now_ + interval.count(), ++sequence_}, Event{{}, id, timer.generation});
    }
    void stopTimer(TimerId id) override {
        checkThread();
        if (auto it = timers_.find(id); it != timers_.end()) {
            it->second.active = false;
            ++it->second.generation;
        }
    }
    bool isActive(TimerId id) const override {
        const auto it = timers_.find(id);
        return it != timers_.end() && it->second.active;
    }
    void quit() override { quit_ = true; }

    // Milliseconds of timer time since the loop began.
    int64_t now() const { return now_; }
    bool quitted() const { return quit_; }

    // Runs everything due within `duration`, then stands at its end.
    void advance(std::chrono::milliseconds duration) {
        const int64_t end = now_ + duration.count();
        while (!quit_ && runNext(end)) {
        }
        moveTo(end);
    }
    // Runs what is due, one at a time, until `done` holds or `limit` has passed; whether it held.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
        const int64_t end = now_ + limit.count();
        while (!done()) {
            if (quit_ || !runNext(end)) {
                moveTo(end);
                return done();
            }
        }
        return true;
    }
    // The machine sleeps: the clocks move on, the timers do not.
    void systemSleep(std::chrono::milliseconds duration) { clock_.pass(duration); }

    // Runs `work` at once as a worker thread would run it, taking the virtual time it spends
    // (see spendWorkTime): what it posts to the loop arrives that long after now, while the loop
    // goes on meanwhile. Work started from work starts where its starter has got to.
    void runWork(const std::function<void()>& work) {
        const int64_t started = workTime_;
        ++workDepth_;
        work();
        --workDepth_;
        workTime_ = started;
    }
    // Inside runWork: the work takes `duration` more, e.g. a request waiting for its answer.
    void spendWorkTime(std::chrono::milliseconds duration) {
        if (workDepth_ == 0 && duration.count() != 0) {
            ADD_FAILURE() << "only work run by runWork takes time; the loop's own calls take none";
            return;
        }
        workTime_ += duration.count();
    }

  private:
    struct Timer {
        std::chrono::milliseconds interval{0};
        bool repeat = false;
        std::function<void()> onTimer;
        uint64_t generation = 0;
        bool active = true;
    };
    using Key = std::pair<int64_t, uint64_t>;  // due time, arming order
    struct Event {
        std::function<void()> task;
        std::optional<TimerId> timer;
        uint64_t generation;
    };

    // Runs the first event due by `end`; false when there is none.
    bool runNext(int64_t end) {
        while (!events_.empty() && events_.begin()->first.first <= end) {
            auto node = events_.extract(events_.begin());
            moveTo(node.key().first);
            Event& event = node.mapped();
            if (!event.timer) {
                event.task();
                return true;
            }
            auto it = timers_.find(*event.timer);
            if (it == timers_.end() || !it->second.active ||
                it->second.generation != event.generation) {
                continue;  // stopped or re-armed since
            }
            Timer& timer = it->second;
            const std::function<void()> onTimer = timer.onTimer;
            if (timer.repeat) {
                events_.emplace(Key{now_ + timer.interval.count(), ++sequence_},
                                Event{{}, *event.timer, timer.generation});
            } else {
                timer.active = false;
            }
            onTimer();
            return true;
        }
        return false;
    }

    void moveTo(int64_t time) {
        if (time > now_) {
            clock_.pass(std::chrono::milliseconds(time - now_));
            now_ = time;
        }
    }

    void checkThread() const {
        if (std::this_thread::get_id() != thread_) {
            ADD_FAILURE() << "the virtual event loop is used from another thread";
        }
    }

    VirtualClock& clock_;
    std::thread::id thread_ = std::this_thread::get_id();
    int64_t now_ = 0;
    uint64_t sequence_ = 0;
    // How far the work running now has got, in milliseconds after now.
    int64_t workTime_ = 0;
    int workDepth_ = 0;
    bool quit_ = false;
    std::map<Key, Event> events_;
    std::map<TimerId, Timer> timers_;
};

}  // namespace tx::test

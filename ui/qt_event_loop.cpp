#include "ui/qt_event_loop.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <utility>

namespace tx {

QtEventLoop::QtEventLoop(QObject* parent) : QObject(parent) {}

QtEventLoop::~QtEventLoop() {
    // Calls still queued run nothing once the loop has gone.
    *quit_ = true;
}

void QtEventLoop::post(std::function<void()> task) {
    QMetaObject::invokeMethod(
        this,
        [quit = quit_, task = std::move(task)]() mutable {
            if (!*quit) {
                task();
            }
        },
        Qt::QueuedConnection);
}

void QtEventLoop::startTimer(TimerId id, std::chrono::milliseconds interval, bool repeat,
                             std::function<void()> onTimer) {
    Timer& slot = timers_[id];
    if (!slot.timer) {
        slot.timer = std::make_unique<QTimer>();
        // The default coarse timer may fire 5 % early: half a minute for a ten-minute timer.
        slot.timer->setTimerType(Qt::PreciseTimer);
    }
    slot.timer->disconnect();
    slot.onTimer = std::move(onTimer);
    slot.arming = ++armings_;
    slot.timer->setSingleShot(!repeat);
    const unsigned arming = slot.arming;
    QObject::connect(slot.timer.get(), &QTimer::timeout, this,
                     [this, id, arming] { fire(id, arming); });
    slot.timer->start(interval);
}

void QtEventLoop::fire(TimerId id, unsigned arming) {
    auto found = timers_.find(id);
    if (*quit_ || found == timers_.end() || found->second.arming != arming) {
        return;
    }
    // The handler may re-arm or stop its own timer: it runs from a copy.
    std::function<void()> handler = found->second.onTimer;
    handler();
}

void QtEventLoop::stopTimer(TimerId id) {
    auto found = timers_.find(id);
    if (found != timers_.end() && found->second.timer) {
        found->second.timer->stop();
        found->second.arming = ++armings_;
    }
}

bool QtEventLoop::isActive(TimerId id) const {
    auto found = timers_.find(id);
    return found != timers_.end() && found->second.timer && found->second.timer->isActive();
}

void QtEventLoop::quit() {
    *quit_ = true;
    for (auto& [id, slot] : timers_) {
        if (slot.timer) {
            slot.timer->stop();
        }
    }
    QCoreApplication::quit();
}

}  // namespace tx

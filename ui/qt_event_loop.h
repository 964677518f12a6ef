#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include "engine/event_loop.h"

namespace tx {

// The session's loop on Qt's: posted calls are queued calls on the GUI thread (safe from any
// thread), each timer id has one precise QTimer, reused when it is armed again. After quit()
// nothing posted or due runs, and the application's loop ends.
class QtEventLoop final : public QObject, public EventLoop {
  public:
    explicit QtEventLoop(QObject* parent = nullptr);
    ~QtEventLoop() override;

    void post(std::function<void()> task) override;
    void startTimer(TimerId id, std::chrono::milliseconds interval, bool repeat,
                    std::function<void()> onTimer) override;
    void stopTimer(TimerId id) override;
    bool isActive(TimerId id) const override;
    void quit() override;

    bool quitted() const { return *quit_; }

  private:
    struct Timer {
        std::unique_ptr<QTimer> timer;
        std::function<void()> onTimer;
        // Tells a re-armed timer from the arming whose timeout is being handled.
        unsigned arming = 0;
    };

    void fire(TimerId id, unsigned arming);

    std::map<TimerId, Timer> timers_;
    unsigned armings_ = 0;
    // Shared with the queued calls, which may run after this object has gone.
    std::shared_ptr<bool> quit_ = std::make_shared<bool>(false);
};

}  // namespace tx

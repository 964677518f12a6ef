#include "platform/x11/x11_input_watcher.h"

#include "platform/x11/raw_input_kind.h"

namespace tx {

Status X11InputWatcher::start() {
    if (counter_) {
        return Status::ok();
    }
    Result<std::unique_ptr<XInputCounter>> started =
        XInputCounter::Start(displayName_, [this](int button) { wheelNotch(button); });
    if (!started) {
        return started.status();
    }
    counter_ = std::move(started).value();
    return Status::ok();
}

int X11InputWatcher::takeKeystrokes() {
    return counter_ ? counter_->takeKeystrokes() : 0;
}

int X11InputWatcher::takeClicks() {
    const int buttons = counter_ ? counter_->takeClicks() : 0;
    return buttons + wheelClicks_.exchange(0);
}

void X11InputWatcher::discard() {
    if (counter_) {
        counter_->discard();
    }
    const std::lock_guard lock(wheelMutex_);
    wheels_.reset();
    wheelClicks_.store(0);
}

void X11InputWatcher::stop() {
    counter_.reset();
}

void X11InputWatcher::wheelNotch(int button) {
    const std::optional<WheelMovement> movement = WheelMovementOfButton(button);
    if (!movement) {
        return;
    }
    const std::lock_guard lock(wheelMutex_);
    wheelClicks_.fetch_add(wheels_.add(movement->axis, movement->delta));
}

}  // namespace tx

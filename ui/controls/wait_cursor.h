#pragma once

#include <QApplication>

namespace tx {

// The application's wait cursor while a window waits for a reply: set(true) twice is one
// override, set(false) takes it off once, and a window that goes away takes it off too.
class WaitCursor {
  public:
    WaitCursor() = default;
    ~WaitCursor() { set(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

    void set(bool on) {
        if (on == on_) {
            return;
        }
        on_ = on;
        if (on) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    }
    bool on() const { return on_; }

  private:
    bool on_ = false;
};

}  // namespace tx

#pragma once

#include "platform/x11/xlib.h"

namespace tx {

// Catches the X errors of one connection that arrive on this thread while the trap lives, so a
// failed request (a BadMatch from XGetImage, say) becomes an error value instead of Xlib's default
// handler ending the process. Errors of other connections or threads go to the handler that was
// installed before. Traps may nest; the innermost trap of a connection gets its errors.
class XErrorTrap {
  public:
    explicit XErrorTrap(Display* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // Waits until the server has handled every request sent so far; then the first error code
    // caught (0 when none).
    int sync();
    int errorCode() const { return errorCode_; }

  private:
    static int Handle(Display* display, XErrorEvent* event);

    Display* display_;
    XErrorTrap* outer_;
    int errorCode_ = 0;
};

}  // namespace tx

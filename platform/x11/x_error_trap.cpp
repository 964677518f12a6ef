#include "platform/x11/x_error_trap.h"

#include <mutex>

namespace tx {
namespace {

// Xlib keeps one error handler for the whole process: it is installed while any trap lives on any
// thread, and each thread finds its own traps through `innermostTrap`.
std::mutex handlerMutex;
int trapsAlive = 0;
XErrorHandler previousHandler = nullptr;
thread_local XErrorTrap* innermostTrap = nullptr;

// Waits for the server only while it has requests of ours left to handle: a request with a reply
// (XGetImage, say) has already been answered, and any error of it or of earlier requests has
// reached the handler on the way.
void SyncIfOutstanding(Display* display) {
    if (LastKnownRequestProcessed(display) != NextRequest(display) - 1) {
        XSync(display, False);
    }
}

}  // namespace

XErrorTrap::XErrorTrap(Display* display) : display_(display), outer_(innermostTrap) {
    {
        const std::lock_guard lock(handlerMutex);
        if (trapsAlive++ == 0) {
            previousHandler = XSetErrorHandler(&XErrorTrap::Handle);
        }
    }
    innermostTrap = this;
}

XErrorTrap::~XErrorTrap() {
    SyncIfOutstanding(display_);  // errors of our requests must not reach the previous handler
    innermostTrap = outer_;
    const std::lock_guard lock(handlerMutex);
    if (--trapsAlive == 0) {
        XSetErrorHandler(previousHandler);
        previousHandler = nullptr;
    }
}

int XErrorTrap::sync() {
    SyncIfOutstanding(display_);
    return errorCode_;
}

int XErrorTrap::Handle(Display* display, XErrorEvent* event) {
    for (XErrorTrap* trap = innermostTrap; trap != nullptr; trap = trap->outer_) {
        if (trap->display_ == display) {
            if (trap->errorCode_ == 0) {
                trap->errorCode_ = event->error_code;
            }
            return 0;
        }
    }
    XErrorHandler previous = nullptr;
    {
        const std::lock_guard lock(handlerMutex);
        previous = previousHandler;
    }
    return previous != nullptr ? previous(display, event) : 0;
}

}  // namespace tx

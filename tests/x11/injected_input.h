#pragma once

// Key and button presses injected with xdotool (through the XTEST devices), aimed at a window of
// the test's own, so the window manager never sees a click on the desktop and opens a menu or
// switches desktops.

#include <string>
#include <vector>

#include "platform/x11/xlib.h"
#include "tests/support/run_program.h"

namespace tx::test {

// An unmanaged window that takes the clicks made on it while it lives.
class ClickCatcher {
  public:
    static constexpr int kLeft = 100;
    static constexpr int kTop = 100;
    static constexpr int kSize = 200;

    explicit ClickCatcher(Display* display) : display_(display) {
        XSetWindowAttributes attributes{};
        attributes.override_redirect = True;
        attributes.event_mask = ButtonPressMask | ButtonReleaseMask;
        window_ = XCreateWindow(display, DefaultRootWindow(display), kLeft, kTop, kSize, kSize, 0,
                                CopyFromParent, InputOutput, CopyFromParent,
                                CWOverrideRedirect | CWEventMask, &attributes);
        XMapRaised(display, window_);
        XSync(display, False);
    }
    ~ClickCatcher() {
        XDestroyWindow(display_, window_);
        XSync(display_, False);
    }
    ClickCatcher(const ClickCatcher&) = delete;
    ClickCatcher& operator=(const ClickCatcher&) = delete;

  private:
    Display* display_;
    Window window_;
};

// Runs xdotool with `arguments`; its exit code.
inline int Xdotool(const std::vector<std::string>& arguments) {
    return RunProgram("/usr/bin/xdotool", arguments);
}

// Presses keys a, b and c, then buttons 1, 2 and 3 and the wheel (4, 5) on `ClickCatcher`: eight
// injected presses, of which the user made none. True when xdotool did all of it.
inline bool InjectKeysAndClicks() {
    const std::string x = std::to_string(ClickCatcher::kLeft + ClickCatcher::kSize / 2);
    const std::string y = std::to_string(ClickCatcher::kTop + ClickCatcher::kSize / 2);
    return Xdotool({"key", "a", "b", "c"}) == 0 &&
           Xdotool({"mousemove", x, y, "click", "1", "click", "2", "click", "3", "click", "4",
                    "click", "5"}) == 0;
}
inline constexpr int kInjectedPresses = 8;

}  // namespace tx::test

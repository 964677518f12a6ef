#pragma once

#include <memory>
#include <string>

#include "platform/result.h"
#include "platform/screensaver_state.h"

namespace tx {

// The X server's screen saver, from its screen saver extension: running while the server says
// the saver is on (blanked or drawn by a saver program). A server without the extension never
// reports it running. Owns one X connection: use it from one thread.
class X11ScreensaverState final : public ScreensaverState {
  public:
    // Connects to `displayName` ($DISPLAY when empty). An error only when the display cannot be
    // opened.
    static Result<std::unique_ptr<X11ScreensaverState>> Open(const std::string& displayName = {});

    ~X11ScreensaverState() override;
    X11ScreensaverState(const X11ScreensaverState&) = delete;
    X11ScreensaverState& operator=(const X11ScreensaverState&) = delete;

    bool running() override;
    // Whether the server has the screen saver extension.
    bool hasExtension() const { return hasExtension_; }

  private:
    // The X connection; X types stay in the source file.
    class Connection;

    X11ScreensaverState(std::unique_ptr<Connection> connection, bool hasExtension);

    std::unique_ptr<Connection> connection_;
    bool hasExtension_;
};

}  // namespace tx

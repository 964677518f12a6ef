#include "platform/x11/x11_screensaver_state.h"

#include <utility>

#include "platform/x11/x_display.h"
#include "platform/x11/x_handles.h"

namespace tx {

class X11ScreensaverState::Connection {
  public:
    explicit Connection(XDisplayHandle display) : display_(std::move(display)) {}

    bool hasExtension() {
        int eventBase = 0;
        int errorBase = 0;
        return XScreenSaverQueryExtension(display_.get(), &eventBase, &errorBase) != False;
    }

    bool saverOn() {
        XScreenSaverInfo info{};
        return XScreenSaverQueryInfo(display_.get(), DefaultRootWindow(display_.get()), &info) !=
                   0 &&
               info.state == ScreenSaverOn;
    }

  private:
    XDisplayHandle display_;
};

Result<std::unique_ptr<X11ScreensaverState>> X11ScreensaverState::Open(
    const std::string& displayName) {
    using Opened = Result<std::unique_ptr<X11ScreensaverState>>;
    Result<XDisplayHandle> display = OpenXDisplay(displayName);
    if (!display) {
        return Opened::fail(display.message());
    }
    auto connection = std::make_unique<Connection>(std::move(display).value());
    const bool hasExtension = connection->hasExtension();
    return std::unique_ptr<X11ScreensaverState>(
        new X11ScreensaverState(std::move(connection), hasExtension));
}

X11ScreensaverState::X11ScreensaverState(std::unique_ptr<Connection> connection, bool hasExtension)
    : connection_(std::move(connection)), hasExtension_(hasExtension) {}

X11ScreensaverState::~X11ScreensaverState() = default;

bool X11ScreensaverState::running() {
    return hasExtension_ && connection_->saverOn();
}

}  // namespace tx

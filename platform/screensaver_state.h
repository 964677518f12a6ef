#pragma once

namespace tx {

// Whether the desktop's screensaver is running.
class ScreensaverState {
  public:
    virtual ~ScreensaverState() = default;
    virtual bool running() = 0;
};

}  // namespace tx

#pragma once

#include <string>

#include "engine/slot_capturer.h"

namespace tx {

class Logger;
class ScreenshotTaker;

// Takes a slot's screenshot with the screenshot taker's configured method and shrinks it by the
// session's image reduce ratio.
class ScreenshotSlotCapturer final : public SlotCapturer {
  public:
    // `reduceRatio` is read at every capture: the login may change it.
    ScreenshotSlotCapturer(ScreenshotTaker& taker, std::string imageFolder,
                           const double& reduceRatio, Logger& log)
        : taker_(taker),
          imageFolder_(std::move(imageFolder)),
          reduceRatio_(reduceRatio),
          log_(log) {}

    bool capture(int64_t logTime, const ProjectRecord& project) override;

  private:
    ScreenshotTaker& taker_;
    std::string imageFolder_;
    const double& reduceRatio_;
    Logger& log_;
};

}  // namespace tx

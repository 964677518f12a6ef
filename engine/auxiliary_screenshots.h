#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "capture/screenshot_taker.h"
#include "engine/task_runner.h"
#include "foundation/logger.h"
#include "foundation/server_time_source.h"
#include "queue/auxiliary_capture_record.h"

namespace tx {

// The values an auxiliary screenshot is taken with, bound when it falls due.
struct AuxiliaryShot {
    std::string userId;
    std::string projectId;
    ScreenshotProjectOptions project;
};

// The extra screenshots inside a slot: each runs as a task of its own, which first writes the
// screenshot's upload request into the request cache and then captures the screen under the
// request's time stamp. The runner's tasks are joined before this object goes.
class AuxiliaryScreenshots {
  public:
    // Takes the screenshot of time stamp `t`; its result is not examined.
    using Capture = std::function<int(int64_t t, const ScreenshotProjectOptions& project)>;

    AuxiliaryScreenshots(AuxiliaryCaptureRecorder& recorder, const ServerTimeSource& clock,
                         Capture capture, TaskRunner& runner, Logger& log);
    ~AuxiliaryScreenshots();
    AuxiliaryScreenshots(const AuxiliaryScreenshots&) = delete;
    AuxiliaryScreenshots& operator=(const AuxiliaryScreenshots&) = delete;

    // Starts the task of one due auxiliary screenshot.
    void start(AuxiliaryShot shot);

    // The body of one thread. A request that cannot be saved is logged and no capture follows:
    // its images could never be sent.
    void DoAuxiliaryScreenShotCaptureThread(const AuxiliaryShot& shot);

  private:
    AuxiliaryCaptureRecorder& recorder_;
    const ServerTimeSource& clock_;
    Capture capture_;
    TaskRunner& runner_;
    Logger& log_;
};

}  // namespace tx

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "capture/screenshot_taker.h"
#include "engine/capture_log_times.h"
#include "engine/task_runner.h"
#include "foundation/logger.h"
#include "foundation/server_time_source.h"
#include "queue/auxiliary_capture_record.h"
#include "queue/slot_images.h"

namespace tx {

// The values an auxiliary screenshot is taken with, bound when it falls due.
struct AuxiliaryShot {
    std::string userId;
    std::string projectId;
    ScreenshotProjectOptions project;
};

// Takes the screenshot of time stamp `t`, blurred or replaced as the project asks; 0 when it
// was taken.
using AuxiliaryCapture = std::function<int(int64_t t, const ScreenshotProjectOptions& project)>;

// What the auxiliary screenshots are taken and stored with.
struct AuxiliaryScreenshotParts {
    AuxiliaryCaptureRecorder& recorder;
    // Shared with the slot's capture.
    CaptureLogTimes& logTimes;
    SlotImages& images;
    const ServerTimeSource& clock;
    AuxiliaryCapture capture;
    TaskRunner& runner;
    Logger& log;
};

// The extra screenshots inside a slot: each runs as a task of its own, which takes a free log
// time, captures the screen under it and only then stores the screenshot's upload request, so
// that the sender never sees a request whose images are not final. The runner's tasks are
// joined before this object goes.
class AuxiliaryScreenshots {
  public:
    explicit AuxiliaryScreenshots(AuxiliaryScreenshotParts parts);
    ~AuxiliaryScreenshots();
    AuxiliaryScreenshots(const AuxiliaryScreenshots&) = delete;
    AuxiliaryScreenshots& operator=(const AuxiliaryScreenshots&) = delete;

    // Starts the task of one due auxiliary screenshot.
    void start(AuxiliaryShot shot);

    // The body of one thread. A failed capture leaves no images, and its request tells the
    // sender that they are gone; the images of a request that cannot be saved are removed, as
    // they could never be sent.
    void DoAuxiliaryScreenShotCaptureThread(const AuxiliaryShot& shot);

  private:
    AuxiliaryScreenshotParts p_;
};

}  // namespace tx

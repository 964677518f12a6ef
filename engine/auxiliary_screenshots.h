#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "capture/screenshot_taker.h"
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

// The extra screenshots inside a slot: each runs on a thread of its own, which first writes the
// screenshot's upload request into the request cache and then captures the screen under the
// request's time stamp. The threads belong to this object and are joined before it goes.
class AuxiliaryScreenshots {
  public:
    // Takes the screenshot of time stamp `t`; its result is not examined.
    using Capture = std::function<int(int64_t t, const ScreenshotProjectOptions& project)>;

    AuxiliaryScreenshots(AuxiliaryCaptureRecorder& recorder, const ServerTimeSource& clock,
                         Capture capture, Logger& log);
    ~AuxiliaryScreenshots();
    AuxiliaryScreenshots(const AuxiliaryScreenshots&) = delete;
    AuxiliaryScreenshots& operator=(const AuxiliaryScreenshots&) = delete;

    // Starts the thread of one due auxiliary screenshot (threads that have ended are joined).
    void start(AuxiliaryShot shot);
    // Waits for every started thread.
    void joinAll();

    // The body of one thread. A request that cannot be saved is logged and no capture follows:
    // its images could never be sent.
    void DoAuxiliaryScreenShotCaptureThread(const AuxiliaryShot& shot);

  private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };

    void joinEnded();

    AuxiliaryCaptureRecorder& recorder_;
    const ServerTimeSource& clock_;
    Capture capture_;
    Logger& log_;
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

}  // namespace tx

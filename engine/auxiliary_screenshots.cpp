#include "engine/auxiliary_screenshots.h"

namespace tx {
namespace {

constexpr std::string_view kFunction = "DoAuxiliaryScreenShotCaptureThread";

}  // namespace

AuxiliaryScreenshots::AuxiliaryScreenshots(AuxiliaryCaptureRecorder& recorder,
                                           const ServerTimeSource& clock, Capture capture,
                                           Logger& log)
    : recorder_(recorder), clock_(clock), capture_(std::move(capture)), log_(log) {}

AuxiliaryScreenshots::~AuxiliaryScreenshots() {
    joinAll();
}

void AuxiliaryScreenshots::start(AuxiliaryShot shot) {
    joinEnded();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread thread([this, shot = std::move(shot), done] {
        DoAuxiliaryScreenShotCaptureThread(shot);
        *done = true;
    });
    std::lock_guard lock(mutex_);
    workers_.push_back({std::move(thread), std::move(done)});
}

void AuxiliaryScreenshots::joinAll() {
    std::vector<Worker> workers;
    {
        std::lock_guard lock(mutex_);
        workers.swap(workers_);
    }
    for (Worker& worker : workers) {
        worker.thread.join();
    }
}

void AuxiliaryScreenshots::joinEnded() {
    std::lock_guard lock(mutex_);
    std::erase_if(workers_, [](Worker& worker) {
        if (!*worker.done) {
            return false;
        }
        worker.thread.join();
        return true;
    });
}

void AuxiliaryScreenshots::DoAuxiliaryScreenShotCaptureThread(const AuxiliaryShot& shot) {
    const int64_t now = clock_.serverNow();
    log_.trace(kFunction, "Auxiliary screenshot due (t=" + std::to_string(now) + ")");
    const Result<int64_t> t =
        recorder_.AddAuxiliaryScreenShotCaptureRecord(shot.userId, shot.projectId, now);
    if (!t) {
        log_.trace(kFunction, "No capture, the request was not stored: " + t.message());
        return;
    }
    capture_(t.value(), shot.project);
}

}  // namespace tx

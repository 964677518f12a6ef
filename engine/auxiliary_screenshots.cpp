#include "engine/auxiliary_screenshots.h"

namespace tx {
namespace {

constexpr std::string_view kFunction = "DoAuxiliaryScreenShotCaptureThread";

}  // namespace

AuxiliaryScreenshots::AuxiliaryScreenshots(AuxiliaryCaptureRecorder& recorder,
                                           const ServerTimeSource& clock, Capture capture,
                                           TaskRunner& runner, Logger& log)
    : recorder_(recorder),
      clock_(clock),
      capture_(std::move(capture)),
      runner_(runner),
      log_(log) {}

AuxiliaryScreenshots::~AuxiliaryScreenshots() {
    runner_.joinAll();
}

void AuxiliaryScreenshots::start(AuxiliaryShot shot) {
    runner_.run([this, shot = std::move(shot)] { DoAuxiliaryScreenShotCaptureThread(shot); });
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

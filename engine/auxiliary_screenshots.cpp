#include "engine/auxiliary_screenshots.h"

namespace tx {
namespace {

constexpr std::string_view kFunction = "DoAuxiliaryScreenShotCaptureThread";

}  // namespace

AuxiliaryScreenshots::AuxiliaryScreenshots(AuxiliaryScreenshotParts parts) : p_(std::move(parts)) {}

AuxiliaryScreenshots::~AuxiliaryScreenshots() {
    p_.runner.joinAll();
}

void AuxiliaryScreenshots::start(AuxiliaryShot shot) {
    p_.runner.run([this, shot = std::move(shot)] { DoAuxiliaryScreenShotCaptureThread(shot); });
}

void AuxiliaryScreenshots::DoAuxiliaryScreenShotCaptureThread(const AuxiliaryShot& shot) {
    const int64_t now = p_.clock.serverNow();
    const int64_t t = p_.logTimes.reserve(
        now, [&](int64_t second) { return p_.recorder.secondTaken(shot.userId, second); });
    const std::string logTime = std::to_string(t);
    p_.log.trace(kFunction, "Auxiliary screenshot due (t=" + std::to_string(now) +
                                ", logtime=" + logTime + ")");
    if (p_.capture(t, shot.project) != 0) {
        p_.log.trace(kFunction, "Capture failed (logtime=" + logTime + ")");
        p_.images.discard(logTime);
    }
    const Status stored =
        p_.recorder.AddAuxiliaryScreenShotCaptureRecord(shot.userId, shot.projectId, t);
    if (!stored) {
        p_.log.trace(kFunction,
                     "The screenshot is dropped, its request was not stored: " + stored.message());
        p_.images.discard(logTime);
    }
}

}  // namespace tx

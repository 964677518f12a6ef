#include "engine/client_session_lifecycle.h"

#include <string>
#include <string_view>

#include "engine/activity_history_document.h"
#include "engine/input_meter.h"
#include "foundation/logger.h"
#include "protocol/network_detection_thread.h"
#include "protocol/project_state.h"
#include "protocol/session_options.h"
#include "queue/cache_sender.h"
#include "queue/legacy_cache_file.h"
#include "queue/request_cache.h"
#include "queue/worker_trackers.h"

namespace tx {
namespace {

constexpr std::string_view kInstallWatcher = "DoInstallActivityWatcher";
// The hook version that counts through the input-counting library.
constexpr int kLibraryHookVersion = 1;

}  // namespace

void ClientSessionLifecycle::DoInstallActivityWatcher() {
    const int version = p_.options.hookVersion;
    p_.log.trace(kInstallWatcher, "Use version " + std::to_string(version));
    if (version == kLibraryHookVersion) {
        p_.libraryInput.install();
        return;
    }
    p_.watcherInput.install();
    p_.log.trace(kInstallWatcher, "Successfully installed low-level activity watcher");
}

InputMeter& ClientSessionLifecycle::clientInput() {
    return p_.options.hookVersion == kLibraryHookVersion ? p_.libraryInput : p_.watcherInput;
}

void ClientSessionLifecycle::startCounting() {
    p_.trackers.startAtSessionBegin();
}

InputMeter& ClientSessionLifecycle::inputMeter() {
    return externalActivityTracker() ? p_.workerInput : clientInput();
}

bool ClientSessionLifecycle::externalActivityTracker() const {
    return p_.trackers.inUse(WorkerKind::Activity);
}

void ClientSessionLifecycle::checkWorkerHeartbeats() {
    for (const WorkerKind kind : {WorkerKind::Activity, WorkerKind::Upload}) {
        if (p_.trackers.inUse(kind)) {
            p_.trackers.CheckHeartBeatAndRestartAsNeeded(kind);
        }
    }
}

std::size_t ClientSessionLifecycle::queuedRequests() {
    return p_.cache.count(p_.options.userId);
}

// The cache is readied before the sender first runs: what an interrupted save left is completed
// or removed, and files an earlier session found stuck are tried again.
void ClientSessionLifecycle::startCacheSender() {
    if (!cacheReady_) {
        if (p_.readyCache) {
            p_.readyCache();
        }
        cacheReady_ = true;
    }
    p_.sender.start();
}

// Opens the legacy cache file, which logs the entries waiting.
void ClientSessionLifecycle::openRequestCache() {
    const Status legacy =
        OpenLegacyCache(p_.dataFolder, p_.options.userId, p_.files, p_.log, p_.cache);
    if (!legacy) {
        p_.log.trace("[CacheSender]", "Legacy cache file: " + legacy.message());
    }
}

void ClientSessionLifecycle::startNetworkDetection(int intervalSeconds) {
    (void)p_.network.start(intervalSeconds);
}

void ClientSessionLifecycle::rootActivityHistory() {
    (void)p_.history.giveRoot();
}

void ClientSessionLifecycle::purgeLogs() {
    if (p_.purgeLogs) {
        p_.purgeLogs();
    }
}

void ClientSessionLifecycle::clearCurrentTaskList() {
    p_.projects.clearCurrentProjectTasks();
}

void ClientSessionLifecycle::sendLogout() {
    if (p_.sendLogout) {
        p_.sendLogout();
    }
}

void ClientSessionLifecycle::stopCounting() {
    if (!externalActivityTracker()) {
        clientInput().stop();
    }
    p_.trackers.stopAtLogout();
}

}  // namespace tx

#pragma once

#include <functional>
#include <string>

#include "engine/session_lifecycle.h"

namespace tx {

class ActivityHistoryDocument;
class CacheSender;
class FileIo;
class Logger;
class NetworkDetectionThread;
class ProjectState;
class RequestCache;
class WorkerTrackers;
struct SessionOptions;

// What the client's session starts and stops.
struct ClientSessionParts {
    WorkerTrackers& trackers;
    // Counts through the activity worker.
    InputMeter& workerInput;
    // Counts in the client (the input-counting library or the in-process watcher), used when
    // the activity worker is not.
    InputMeter& clientInput;
    CacheSender& sender;
    NetworkDetectionThread& network;
    RequestCache& cache;
    // The user's data folder, which holds the legacy cache file.
    std::string dataFolder;
    const SessionOptions& options;
    ActivityHistoryDocument& history;
    ProjectState& projects;
    FileIo& files;
    Logger& log;
    // Purges the old main logs.
    std::function<void()> purgeLogs;
    // Sends the logout request with the session's histories.
    std::function<void()> sendLogout;
};

// The session's starts and stops over the client's real parts.
class ClientSessionLifecycle final : public SessionLifecycle {
  public:
    explicit ClientSessionLifecycle(ClientSessionParts parts) : p_(std::move(parts)) {}

    void startCounting() override;
    InputMeter& inputMeter() override;
    bool externalActivityTracker() const override;
    void checkWorkerHeartbeats() override;
    std::size_t queuedRequests() override;
    void startCacheSender() override;
    void startNetworkDetection(int intervalSeconds) override;
    void openRequestCache() override;
    void rootActivityHistory() override;
    void purgeLogs() override;
    void clearCurrentTaskList() override;
    void sendLogout() override;
    void stopCounting() override;

  private:
    ClientSessionParts p_;
    // The cache was readied for this login (stale files, stuck marks).
    bool cacheReady_ = false;
};

}  // namespace tx

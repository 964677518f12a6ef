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
    // Count in the client when the activity worker does not: the input-counting library with
    // hook version 1, the in-process watcher with any other.
    InputMeter& libraryInput;
    InputMeter& watcherInput;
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
    // Readies the request cache and the image folder for the session (ReadyRequestCache).
    std::function<void()> readyCache;
};

// The session's starts and stops over the client's real parts.
class ClientSessionLifecycle final : public SessionLifecycle {
  public:
    explicit ClientSessionLifecycle(ClientSessionParts parts) : p_(std::move(parts)) {}

    // Starts counting in the client, by the session's hook version. The worker trackers call it
    // (WorkerTrackerParts::installActivityWatcher) whenever the activity worker is not in use:
    // at the session start and when the worker is given up.
    void DoInstallActivityWatcher();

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
    // The way the client counts by itself this session.
    InputMeter& clientInput();

    ClientSessionParts p_;
    // The cache was readied for this login (interrupted saves, stuck marks, orphan images).
    bool cacheReady_ = false;
};

}  // namespace tx

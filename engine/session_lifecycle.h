#pragma once

#include <cstddef>

namespace tx {

class InputMeter;

// The parts of the client the session starts and stops but does not run itself: input
// counting and the worker programs, the cache sender, the network detection, the request cache,
// the activity history file and the logs. Each start keeps what already runs.
class SessionLifecycle {
  public:
    virtual ~SessionLifecycle() = default;

    // Starts the worker programs the service switched on, falling back to counting in the
    // client, and starts counting input.
    virtual void startCounting() = 0;
    // The way input is counted this session, chosen by startCounting().
    virtual InputMeter& inputMeter() = 0;
    // The activity worker counts input: its counts are taken once per interval, at its end.
    virtual bool externalActivityTracker() const = 0;
    // Checks that the worker programs in use still answer; restarts or gives them up.
    virtual void checkWorkerHeartbeats() = 0;
    // The user's request files waiting in the cache, for the cache limit.
    virtual std::size_t queuedRequests() = 0;
    // Starts the cache sender when it does not run.
    virtual void startCacheSender() = 0;
    // Starts the network detection when it does not run.
    virtual void startNetworkDetection(int intervalSeconds) = 0;
    // Opens the user's request cache and logs how many entries it holds.
    virtual void openRequestCache() = 0;
    // Gives the activity history its root and saves it.
    virtual void rootActivityHistory() = 0;
    // Purges the old main logs.
    virtual void purgeLogs() = 0;
    // The current project's task list is dropped (an application exception asked for it).
    virtual void clearCurrentTaskList() = 0;

    // Logout: sends the logout request, then stops counting and the worker programs.
    virtual void sendLogout() = 0;
    virtual void stopCounting() = 0;
};

}  // namespace tx

#pragma once

#include <string>
#include <vector>

#include "engine/session_lifecycle.h"
#include "tests/support/scripted_session_seams.h"

namespace tx::test {

// Keeps every start and stop the session asks for, in order.
class RecordingSessionLifecycle final : public SessionLifecycle {
  public:
    void startCounting() override { calls.push_back("startCounting"); }
    InputMeter& inputMeter() override { return input; }
    bool externalActivityTracker() const override { return externalTracker; }
    void checkWorkerHeartbeats() override { calls.push_back("checkWorkerHeartbeats"); }
    std::size_t queuedRequests() override { return queued; }
    void startCacheSender() override { calls.push_back("startCacheSender"); }
    void startNetworkDetection(int intervalSeconds) override {
        calls.push_back("startNetworkDetection " + std::to_string(intervalSeconds));
    }
    void openRequestCache() override { calls.push_back("openRequestCache"); }
    void rootActivityHistory() override { calls.push_back("rootActivityHistory"); }
    void purgeLogs() override { calls.push_back("purgeLogs"); }
    void clearCurrentTaskList() override { calls.push_back("clearCurrentTaskList"); }
    void sendLogout() override { calls.push_back("sendLogout"); }
    void stopCounting() override { calls.push_back("stopCounting"); }

    std::vector<std::string> calls;
    ScriptedInputMeter input;
    bool externalTracker = false;
    std::size_t queued = 0;
};

}  // namespace tx::test

#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "foundation/logger.h"
#include "foundation/server_time_source.h"
#include "protocol/request_sender.h"
#include "protocol/session_values.h"
#include "protocol/stoppable_sleep.h"

namespace tx {

// Measures the download speed, in bits per second (DoDetectNetworkSpeed with its settings).
using SpeedMeasurement = std::function<int64_t()>;
// The dispatcher and transport settings of the session, read at every report.
using ReportTargetSource = std::function<RequestTarget()>;

// The worker that measures the network speed and reports it to the service
// ("action=report_network&userid=%s&bps=%d&logtime=%d", signed over the whole body): a minute
// after it starts, then once per interval, until it is stopped. The object owns the thread and
// joins it when stopped or destroyed. A stop ends any pause at once; a speed test under way
// runs to its end (at most its time-out) first.
class NetworkDetectionThread {
  public:
    static constexpr std::chrono::milliseconds kFirstPause{60000};

    // `sleep` (a ConditionSleep when null) makes every pause of the thread.
    NetworkDetectionThread(const RequestSender& sender, const SessionValues& session,
                           const ServerTimeSource& clock, SpeedMeasurement measure,
                           ReportTargetSource target, Logger& log,
                           std::unique_ptr<StoppableSleep> sleep = nullptr);
    ~NetworkDetectionThread();
    NetworkDetectionThread(const NetworkDetectionThread&) = delete;
    NetworkDetectionThread& operator=(const NetworkDetectionThread&) = delete;

    // Starts the thread with the `detectnetworkinterval` of the login when it is above 0 and
    // the thread has never been started; true when it started now.
    bool start(int intervalSeconds);

    // Asks the thread to end and waits for it.
    void stop();

  private:
    void run(int intervalSeconds);
    // One measurement and its report.
    void measureAndReport();

    const RequestSender& sender_;
    const SessionValues& session_;
    const ServerTimeSource& clock_;
    SpeedMeasurement measure_;
    ReportTargetSource target_;
    Logger& log_;
    std::unique_ptr<StoppableSleep> sleep_;
    std::mutex mutex_;
    bool started_ = false;
    std::atomic<bool> stopping_ = false;
    std::thread thread_;
};

}  // namespace tx

#include "protocol/network_detection_thread.h"

#include <string>
#include <utility>

namespace tx {
namespace {

constexpr std::string_view kFunction = "DetectNetworkSpeedThread";

}  // namespace

NetworkDetectionThread::NetworkDetectionThread(const RequestSender& sender,
                                               const SessionValues& session,
                                               const ServerTimeSource& clock,
                                               SpeedMeasurement measure, ReportTargetSource target,
                                               Logger& log, std::unique_ptr<StoppableSleep> sleep)
    : sender_(sender),
      session_(session),
      clock_(clock),
      measure_(std::move(measure)),
      target_(std::move(target)),
      log_(log),
      sleep_(sleep ? std::move(sleep) : std::make_unique<ConditionSleep>()) {}

NetworkDetectionThread::~NetworkDetectionThread() {
    stop();
}

bool NetworkDetectionThread::start(int intervalSeconds) {
    std::lock_guard lock(mutex_);
    if (intervalSeconds <= 0 || started_) {
        return false;
    }
    started_ = true;
    thread_ = std::thread([this, intervalSeconds] { run(intervalSeconds); });
    return true;
}

void NetworkDetectionThread::stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    sleep_->stop();
    if (thread_.joinable()) {
        thread_.join();
    }
}

void NetworkDetectionThread::run(int intervalSeconds) {
    log_.trace(kFunction, "Start thread for detecting network speed (interval=" +
                              std::to_string(intervalSeconds) + ")");
    const std::chrono::milliseconds interval{int64_t{intervalSeconds} * 1000};
    if (!sleep_->sleepFor(kFirstPause)) {
        return;
    }
    do {
        measureAndReport();
    } while (!stopping_ && sleep_->sleepFor(interval));
}

void NetworkDetectionThread::measureAndReport() {
    log_.trace(kFunction, "Before detecting network speed");
    const int64_t bitsPerSecond = measure_();
    log_.trace(kFunction,
               "After detecting network speed, nBitsPerSecond=" + std::to_string(bitsPerSecond));
    if (stopping_) {
        return;
    }
    const std::string body = "action=report_network&userid=" + session_.userId() +
                             "&bps=" + std::to_string(bitsPerSecond) +
                             "&logtime=" + std::to_string(clock_.serverNow());
    const bool sent = sender_.doSendRequestToServer(target_(), body);
    log_.trace(kFunction,
               "After sending network speed to server, status=" + std::to_string(sent ? 1 : 0));
}

}  // namespace tx

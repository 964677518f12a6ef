#include "engine/idle_check.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "foundation/ascii_text.h"
#include "foundation/saturating_math.h"

namespace tx {
namespace {

constexpr const char* kFunction = "OnTimer(ID_TIMER_ACTIVITYHISTORY)";
constexpr size_t kCodeLength = 5;

std::string UpperCase(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

std::string ScheduleLine(const SessionOptions& options, int64_t last, int64_t now) {
    return "IdleDetectFlag=" + std::to_string(options.idleDetection ? 1 : 0) +
           " IdleDetectionInterval=" + std::to_string(options.idleDetectionInterval) +
           " LastIdleDetectionTime=" + std::to_string(last) + " NextIdleDetectionTime=" +
           std::to_string(SaturatingAdd(last, options.idleDetectionInterval)) +
           " CurrentTime=" + std::to_string(now);
}

}  // namespace

IdleCheck::IdleCheck(EventLoop& loop, const ServerTimeSource& clock, RandomSource& random,
                     IdleCheckView& view, IdleCheckSession& session, Logger& log,
                     std::string productName)
    : loop_(loop),
      clock_(clock),
      random_(random),
      view_(view),
      session_(session),
      log_(log),
      productName_(std::move(productName)) {}

IdleCheck::~IdleCheck() {
    loop_.stopTimer(kIdleCheckTimer);
}

void IdleCheck::onIntervalEnd(const SessionOptions& options, int64_t now) {
    log_.debugTrace(kFunction, ScheduleLine(options, lastCheck_, now));
    // The time since the last check, not the next check's time, so that a server time near the
    // end of the range neither overflows nor makes every interval end a due check.
    if (!options.idleDetection ||
        SaturatingSubtract(now, lastCheck_) < options.idleDetectionInterval) {
        return;
    }
    if (open_) {
        view_.bringToFront();
    } else {
        open(options);
    }
    log_.debugTrace(kFunction, "Showing IdleDetection Dialog");
}

void IdleCheck::open(const SessionOptions& options) {
    open_ = true;
    captcha_ = options.idleDetectionCaptcha;
    code_ = UpperCase(RandomCode(random_, kCodeLength));
    view_.open({productName_ + " - Attention",
                "Your manager requested you to confirm that you are in front of your computer "
                "working. Please enter the text in the following field and click on the button.",
                code_, captcha_});
    view_.showStatus(IdleCheckStatusStyle::Waiting, "Waiting for response");
    const auto wait = std::chrono::seconds(std::max(options.idleDialogWaitTime, 0));
    loop_.startTimer(kIdleCheckTimer, wait, false, [this] { startCountDown(); });
}

void IdleCheck::startCountDown() {
    count_ = kCountDownSeconds;
    loop_.startTimer(kIdleCheckTimer, std::chrono::seconds(1), true, [this] { countDownTick(); });
}

void IdleCheck::countDownTick() {
    view_.showStatus(IdleCheckStatusStyle::CountDown,
                     "The client will be suspended in " + std::to_string(count_) + " seconds");
    if (--count_ >= 0) {
        return;
    }
    lastCheck_ = clock_.serverNow();
    loop_.stopTimer(kIdleCheckTimer);
    session_.suspendForNoResponse();
    view_.showStatus(IdleCheckStatusStyle::Suspended,
                     "Due to non-response, the client has been suspended!");
}

void IdleCheck::confirm(const std::string& typed) {
    if (!open_ || asking_) {
        return;
    }
    if (!captcha_) {
        close();
        return;
    }
    if (!EqualsIgnoringCase(typed, code_)) {
        view_.showWarning("Error", "The text you entered does not match.");
        return;
    }
    if (session_.suspended()) {
        askToResume();
        return;
    }
    close();
}

void IdleCheck::askToResume() {
    asking_ = true;
    std::weak_ptr<IdleCheck*> alive = self_;
    view_.askYesNo("Confirm", "Do you want to resume logging time?", [alive](bool yes) {
        const std::shared_ptr<IdleCheck*> self = alive.lock();
        if (!self) {
            return;
        }
        IdleCheck& check = **self;
        check.asking_ = false;
        if (yes) {
            check.session_.resumeWithNotice();
        }
        check.close();
    });
}

void IdleCheck::close() {
    lastCheck_ = clock_.serverNow();
    loop_.stopTimer(kIdleCheckTimer);
    view_.close();
    open_ = false;
}

}  // namespace tx

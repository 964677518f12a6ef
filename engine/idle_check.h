#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/event_loop.h"
#include "engine/idle_check_view.h"
#include "foundation/logger.h"
#include "foundation/random_code.h"
#include "foundation/server_time_source.h"
#include "protocol/session_options.h"

namespace tx {

// What the idle check asks of the session.
class IdleCheckSession {
  public:
    virtual ~IdleCheckSession() = default;
    virtual bool suspended() const = 0;
    // Suspends the client without a notice and without a reminder.
    virtual void suspendForNoResponse() = 0;
    // Resumes the client with a notice.
    virtual void resumeWithNotice() = 0;
};

// The window timer of the idle check: first the wait, then the count-down's seconds.
inline constexpr TimerId kIdleCheckTimer = 252;

// The idle check: every `idle_detection_interval` seconds the user is asked to prove presence,
// optionally by typing a random code. When nobody answers within `idle_dialog_wait_time` seconds
// a count-down of 20 seconds follows, then the client is suspended; the window stays open until
// the user confirms. Runs on the event loop's thread.
class IdleCheck {
  public:
    IdleCheck(EventLoop& loop, const ServerTimeSource& clock, RandomSource& random,
              IdleCheckView& view, IdleCheckSession& session, Logger& log, std::string productName);
    ~IdleCheck();
    IdleCheck(const IdleCheck&) = delete;
    IdleCheck& operator=(const IdleCheck&) = delete;

    // The interval starts again at `now` (a task was confirmed).
    void restartInterval(int64_t now) { lastCheck_ = now; }

    // The check at an activity interval end while not suspended: traces the schedule and, when
    // the check is on and due, opens the window or brings the open one to the front.
    void onIntervalEnd(const SessionOptions& options, int64_t now);

    // The window's OK with the text the user typed (ignored without the captcha option).
    void confirm(const std::string& typed);

    // The window exists; interval records carry `idleflag` "1" meanwhile.
    bool isOpen() const { return open_; }
    int64_t lastCheckTime() const { return lastCheck_; }
    // The code the window shows, in upper case.
    const std::string& code() const { return code_; }

  private:
    static constexpr int kCountDownSeconds = 20;

    void open(const SessionOptions& options);
    void startCountDown();
    void countDownTick();
    void askToResume();
    void close();

    EventLoop& loop_;
    const ServerTimeSource& clock_;
    RandomSource& random_;
    IdleCheckView& view_;
    IdleCheckSession& session_;
    Logger& log_;
    std::string productName_;

    int64_t lastCheck_ = 0;
    bool open_ = false;
    bool captcha_ = true;
    bool asking_ = false;
    int count_ = 0;
    std::string code_;
    // Lets an answer that comes after this object has gone do nothing.
    std::shared_ptr<IdleCheck*> self_ = std::make_shared<IdleCheck*>(this);
};

}  // namespace tx

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "capture/screenshot_taker.h"
#include "engine/event_loop.h"
#include "engine/session_ui.h"
#include "engine/step_lifetime.h"
#include "engine/task_runner.h"

namespace tx {

// What the capture test works with.
struct CaptureTestParts {
    TaskRunner& runner;
    EventLoop& loop;
    SessionUi& ui;
    ScreenshotTaker& taker;
    std::string supportEmail;
};

// The preferences' "Test Capture": method 1 captures on the task runner, its screenshot opens
// and the user is asked whether it looks correct; Yes keeps method 1. No brings a notice, then
// method 2 captures, opens and is asked about in the same way; Yes keeps method 2, No ends with
// the message that the screen cannot be captured and the configured method unchanged. Every
// answer comes back through the message box's callback; a capture or an answer that comes back
// after this object has gone is dropped.
class CaptureTestFlow {
  public:
    enum class Stage {
        Idle,
        FirstCapture,
        FirstQuestion,
        TryAgainNotice,
        SecondCapture,
        SecondQuestion,
        CannotCaptureNotice,
    };

    explicit CaptureTestFlow(CaptureTestParts parts) : p_(std::move(parts)) {}
    CaptureTestFlow(const CaptureTestFlow&) = delete;
    CaptureTestFlow& operator=(const CaptureTestFlow&) = delete;

    // Starts the test unless one runs; `done` runs on the loop at its end with the method it
    // stored (1 or 2), or 0 when the user accepted neither.
    void start(std::function<void(int storedMethod)> done);

    Stage stage() const { return stage_; }

  private:
    void capture(Stage stage, std::function<CaptureTestShot()> work);
    void showShot(const CaptureTestShot& shot);
    void answered(BoxAnswer answer);
    void accept(int method);
    void finish(int storedMethod);
    void ask(const char* question);
    void tell(const std::string& text, std::function<void()> then);

    CaptureTestParts p_;
    Stage stage_ = Stage::Idle;
    int64_t t_ = 0;
    std::function<void(int)> done_;
    StepLifetime lifetime_;
};

}  // namespace tx

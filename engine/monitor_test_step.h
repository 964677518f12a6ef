#pragma once

#include <functional>

#include "capture/screenshot_taker.h"
#include "engine/event_loop.h"
#include "engine/session_ui.h"
#include "engine/task_runner.h"

namespace tx {

// The preferences' "Test Monitor(s)": the monitors are captured on the task runner, then the
// information box "Monitor Information" lists them on the loop; `done` gets the number of
// monitors once the user has closed it. The taker and the UI must outlive the step.
void RunMonitorTest(TaskRunner& runner, EventLoop& loop, SessionUi& ui, ScreenshotTaker& taker,
                    std::function<void(int count)> done);

}  // namespace tx

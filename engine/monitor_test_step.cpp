#include "engine/monitor_test_step.h"

#include <utility>

#include "capture/capture_test_texts.h"
#include "engine/work_then_step.h"

namespace tx {

void RunMonitorTest(TaskRunner& runner, EventLoop& loop, SessionUi& ui, ScreenshotTaker& taker,
                    std::function<void(int)> done) {
    RunWorkThenStep(
        runner, loop, [&taker] { return taker.RunMonitorTest(); },
        [&ui, done = std::move(done)](const MonitorTestResult& result) {
            ui.showMessageBox(MessageBox{result.text, capture_test_text::kMonitorTitle,
                                         BoxIcon::Information, BoxButtons::Ok},
                              [done, count = result.count](BoxAnswer) {
                                  if (done) {
                                      done(count);
                                  }
                              });
        });
}

}  // namespace tx

#include "engine/watcher_input_meter.h"

#include "platform/input_watcher.h"

namespace tx {

void WatcherInputMeter::install() {
    (void)watcher_.start();
}

InputCounts WatcherInputMeter::take() {
    const int keystrokes = watcher_.takeKeystrokes();
    return InputCounts{keystrokes, watcher_.takeClicks()};
}

void WatcherInputMeter::discard() {
    watcher_.discard();
}

void WatcherInputMeter::stop() {
    watcher_.stop();
}

}  // namespace tx

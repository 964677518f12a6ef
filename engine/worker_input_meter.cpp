#include "engine/worker_input_meter.h"

namespace tx {

InputCounts WorkerInputMeter::take() {
    if (!trackers_.inUse(WorkerKind::Activity)) {
        return {};
    }
    const std::optional<ActivityCounts> counts = trackers_.queryActivityCounts();
    if (!counts) {
        return {};
    }
    return InputCounts{counts->keystrokes, counts->clicks};
}

}  // namespace tx

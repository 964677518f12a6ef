#include "engine/activity_ticks.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace tx {

int ActivityTicks::TicksPerInterval(int intervalSeconds) {
    // In 64 bits: a reply's interval can be any 32-bit number; the quotient always fits.
    return static_cast<int>(
        std::max<int64_t>(1, int64_t{intervalSeconds} * 1000 / kTickMilliseconds));
}

TickStep ActivityTicks::tick(int intervalSeconds) {
    ++ticks_;
    const int perInterval = TicksPerInterval(intervalSeconds);
    return TickStep{ticks_ == perInterval - 1 || perInterval == 1, ticks_ >= perInterval};
}

void ActivityTicks::add(const InputCounts& counts) {
    totals_.keystrokes += counts.keystrokes;
    totals_.mouseClicks += counts.mouseClicks;
}

InputCounts ActivityTicks::closeInterval(int hookVersion, Logger& log) {
    const InputCounts totals = totals_;
    if (hookVersion == 2) {
        log.debugTrace("ActivityWatcher",
                       "Accumulated (keystrokes: " + std::to_string(totals.keystrokes) +
                           ", mouseclicks: " + std::to_string(totals.mouseClicks) + ")");
    }
    reset();
    return totals;
}

void ActivityTicks::reset() {
    ticks_ = 0;
    totals_ = {};
}

}  // namespace tx

#pragma once

#include "engine/input_meter.h"
#include "foundation/logger.h"

namespace tx {

// What one activity tick has to do besides counting input.
struct TickStep {
    // Check that the worker programs in use still answer (the tick before the interval end).
    bool heartbeat = false;
    // The tick closes the activity interval.
    bool endsInterval = false;
    friend bool operator==(const TickStep&, const TickStep&) = default;
};

// Counts the activity ticks (every 15 seconds) of the running activity interval and sums the
// input counted on them, until the tick that closes the interval takes the totals.
class ActivityTicks {
  public:
    static constexpr int kTickMilliseconds = 15000;

    // Ticks in an interval of `intervalSeconds`: interval × 1000 ÷ 15000, and at least 1, so an
    // interval shorter than a tick still ends after one tick.
    static int TicksPerInterval(int intervalSeconds);

    // Counts one tick of an interval of `intervalSeconds` (the activity interval in force now).
    // The heartbeat falls on the tick before the closing one; with one tick per interval there is
    // no such tick, and the closing tick checks the heartbeat first. A tick counter already past
    // the interval (the interval was shortened) closes it at once.
    TickStep tick(int intervalSeconds);
    // Adds the input counted on a tick.
    void add(const InputCounts& counts);
    // At the interval end: the interval's totals, and starts the next interval (totals and tick
    // counter 0). With hook version 2 the totals go to the debug trace as well.
    InputCounts closeInterval(int hookVersion, Logger& log);
    // Drops the totals of the running interval, such as input typed while suspended; the tick
    // counter goes on.
    void discardCounts() { totals_ = {}; }
    // Starts over: no ticks and no counts.
    void reset();

    int ticks() const { return ticks_; }
    const InputCounts& totals() const { return totals_; }

  private:
    int ticks_ = 0;
    InputCounts totals_;
};

}  // namespace tx

#pragma once

#include "engine/input_meter.h"
#include "queue/worker_trackers.h"

namespace tx {

// Input counted by the activity worker program. The trackers start the worker at the session
// start and post it the stop message at logout (stopAtLogout, for every worker in use), so
// install() and stop() leave that to them. A take asks the worker for its counts since the last
// query, clicks then keystrokes; the session takes them only on the tick that ends an interval.
class WorkerInputMeter final : public InputMeter {
  public:
    explicit WorkerInputMeter(WorkerTrackers& trackers) : trackers_(trackers) {}

    void install() override {}
    // Zero counts when the worker is not in use or did not answer both queries.
    InputCounts take() override;
    // The worker keeps its counts; the next query returns what it counted since this one.
    void discard() override {}
    void stop() override {}

  private:
    WorkerTrackers& trackers_;
};

}  // namespace tx

#pragma once

#include "engine/input_meter.h"

namespace tx {

class InputWatcher;

// Input counted by the in-process watcher: a thread of the client that sees every key and button
// the person presses. When the watcher cannot start, nothing is counted and nobody is told.
class WatcherInputMeter final : public InputMeter {
  public:
    explicit WatcherInputMeter(InputWatcher& watcher) : watcher_(watcher) {}

    // Starts the watcher unless it runs.
    void install() override;
    InputCounts take() override;
    // Drops the counts and any part of a wheel notch.
    void discard() override;
    // Ends the watcher's thread.
    void stop() override;

  private:
    InputWatcher& watcher_;
};

}  // namespace tx

#pragma once

#include <cstdint>

namespace tx {

// Keystrokes and mouse clicks counted since the previous take.
struct InputCounts {
    int64_t keystrokes = 0;
    int64_t mouseClicks = 0;
    bool any() const { return keystrokes > 0 || mouseClicks > 0; }
    friend bool operator==(const InputCounts&, const InputCounts&) = default;
};

// One way of counting the person's input for the session: the input-counting library, the
// in-process watcher or the activity worker.
class InputMeter {
  public:
    virtual ~InputMeter() = default;
    // Starts counting; called at every session start, counting that runs is kept.
    virtual void install() = 0;
    // The counts since the previous take (or discard), and starts again from zero.
    virtual InputCounts take() = 0;
    // Drops what was counted so far, such as the input typed while suspended.
    virtual void discard() = 0;
    // Ends counting at logout.
    virtual void stop() = 0;
};

}  // namespace tx

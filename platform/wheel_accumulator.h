#pragma once

#include <array>

namespace tx {

// The two wheels of a mouse.
enum class WheelAxis { Vertical, Horizontal };

// Turns wheel movement into mouse clicks: each wheel's signed movement is summed, and every full
// notch (kNotch, either way) the sum reaches counts one click and is taken off it, so two half
// notches make one click and a part of a notch waits for more movement. Not thread-safe.
class WheelAccumulator {
  public:
    // The movement of one notch of a wheel.
    static constexpr int kNotch = 120;

    // Adds `delta` (positive up or right) to the wheel of `axis`; the clicks it completes.
    int add(WheelAxis axis, int delta);
    // Forgets the movement of both wheels.
    void reset() { sums_ = {}; }

  private:
    std::array<int, 2> sums_{};
};

}  // namespace tx

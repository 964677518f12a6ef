#include "platform/wheel_accumulator.h"

namespace tx {

int WheelAccumulator::add(WheelAxis axis, int delta) {
    int& sum = sums_[axis == WheelAxis::Vertical ? 0 : 1];
    sum += delta;
    int clicks = 0;
    while (sum >= kNotch) {
        ++clicks;
        sum -= kNotch;
    }
    while (sum <= -kNotch) {
        ++clicks;
        sum += kNotch;
    }
    return clicks;
}

}  // namespace tx

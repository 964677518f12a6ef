#include "engine/capture_log_times.h"

#include <limits>

namespace tx {

int64_t CaptureLogTimes::reserve(int64_t t, const TakenElsewhere& takenElsewhere) {
    std::lock_guard lock(mutex_);
    const int64_t oldest = t < std::numeric_limits<int64_t>::min() + kKeptSeconds
                               ? std::numeric_limits<int64_t>::min()
                               : t - kKeptSeconds;
    taken_.erase(taken_.begin(), taken_.lower_bound(oldest));
    // A server time at the end of the range has no later second: that one is handed out again.
    while ((taken_.count(t) != 0 || (takenElsewhere && takenElsewhere(t))) &&
           t < std::numeric_limits<int64_t>::max()) {
        ++t;
    }
    taken_.insert(t);
    return t;
}

}  // namespace tx

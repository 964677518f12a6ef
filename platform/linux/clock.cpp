#include "platform/clock.h"

#include <time.h>

namespace tx {

int64_t SystemClock::wallSeconds() const {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

int64_t SystemClock::bootSeconds() const {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<int64_t>(now.tv_sec);
}

}  // namespace tx

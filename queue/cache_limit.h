#pragma once

#include <cstddef>
#include <string>

namespace tx {

// What one cache limit check asks of its caller.
struct CacheLimitCheck {
    // The limit is met: the interval end records no activity.
    bool reached = false;
    // Show `message` in the status window (status kind 5) and record the user operation
    // "cache_full" with empty notes.
    bool notify = false;
    std::string message;
};

// The status kind of the cache limit message.
inline constexpr int kCacheLimitStatusKind = 5;

// Stops the recording of activity while too many requests wait in the cache: one request per
// ten-minute slot of the session option `cachetime` (minutes). A `cachetime` of 0 or less means no
// limit; 1 to 9 minutes allow one request. While the limit is met, every 12th interval end tells
// the user.
class CacheLimit {
  public:
    // The number of requests allowed for `cacheTimeMinutes`; 0 when there is no limit.
    static std::size_t Limit(int cacheTimeMinutes);

    // Called once per activity interval end with the number of the user's request files.
    CacheLimitCheck check(std::size_t queuedRequests, int cacheTimeMinutes);

  private:
    int counter_ = 0;
};

}  // namespace tx

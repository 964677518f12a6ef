#include "queue/cache_limit.h"

namespace tx {
namespace {

// The message is shown when the counter has passed this, i.e. at every 12th check at the limit.
constexpr int kQuietChecks = 10;

}  // namespace

std::size_t CacheLimit::Limit(int cacheTimeMinutes) {
    if (cacheTimeMinutes <= 0) {
        return 0;
    }
    return cacheTimeMinutes < 10 ? 1 : static_cast<std::size_t>(cacheTimeMinutes / 10);
}

CacheLimitCheck CacheLimit::check(std::size_t queuedRequests, int cacheTimeMinutes) {
    CacheLimitCheck result;
    const std::size_t limit = Limit(cacheTimeMinutes);
    if (limit == 0 || queuedRequests < limit) {
        return result;
    }
    result.reached = true;
    if (counter_ > kQuietChecks) {
        counter_ = 0;
        result.notify = true;
        result.message =
            "Cache limit (" + std::to_string(cacheTimeMinutes) + " mins) has been reached.";
    } else {
        ++counter_;
    }
    return result;
}

}  // namespace tx

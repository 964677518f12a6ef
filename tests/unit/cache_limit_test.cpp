#include "queue/cache_limit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tx {
namespace {

TEST(CacheLimit, OneRequestPerTenMinutesAndNoLimitWithoutACacheTime) {
    const struct {
        int cacheTime;
        std::size_t limit;
    } cases[] = {{-5, 0}, {0, 0}, {1, 1}, {9, 1}, {10, 1}, {19, 1}, {20, 2}, {300, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cacheTime);
        EXPECT_EQ(CacheLimit::Limit(c.cacheTime), c.limit);
    }
}

TEST(CacheLimit, IsReachedAtTheLimitNotBelow) {
    const struct {
        std::size_t queued;
        int cacheTime;
        bool reached;
    } cases[] = {
        {29, 300, false}, {30, 300, true}, {500, 300, true}, {0, 5, false},
        {1, 5, true},     {0, 0, false},   {1000, 0, false}, {1000, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.queued) + " queued, cachetime " +
                     std::to_string(c.cacheTime));
        CacheLimit limit;
        const CacheLimitCheck check = limit.check(c.queued, c.cacheTime);
        EXPECT_EQ(check.reached, c.reached);
        EXPECT_FALSE(check.notify) << "the first check at the limit is quiet";
    }
}

TEST(CacheLimit, TellsTheUserAtEveryTwelfthIntervalEndAtTheLimit) {
    CacheLimit limit;
    std::vector<int> notified;
    for (int interval = 1; interval <= 36; ++interval) {
        // Below the limit in between: neither counts nor resets.
        EXPECT_FALSE(limit.check(29, 300).reached);
        const CacheLimitCheck check = limit.check(30, 300);
        EXPECT_TRUE(check.reached);
        if (check.notify) {
            notified.push_back(interval);
            EXPECT_EQ(check.message, "Cache limit (300 mins) has been reached.");
        } else {
            EXPECT_EQ(check.message, "");
        }
    }
    EXPECT_EQ(notified, (std::vector<int>{12, 24, 36}));
    EXPECT_EQ(kCacheLimitStatusKind, 5);
}

}  // namespace
}  // namespace tx

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "devservice/input_totals.h"

namespace tx::dev {
namespace {

constexpr int64_t kTop = std::numeric_limits<int64_t>::max();
constexpr int64_t kBottom = std::numeric_limits<int64_t>::min();

ActivityItem Counts(std::string keystrokes, std::string clicks) {
    ActivityItem item;
    item.keystrokes = std::move(keystrokes);
    item.mouseClicks = std::move(clicks);
    return item;
}

TEST(DevServiceInputTotals, SumsTheCountsAndStopsAtTheEndsOfTheRange) {
    const struct {
        const char* name;
        std::vector<ActivityItem> items;
        int64_t keystrokes;
        int64_t clicks;
    } cases[] = {
        {"none", {}, 0, 0},
        {"counts", {Counts("12", "3"), Counts("30", "0")}, 42, 3},
        {"no number", {Counts("", "x"), Counts("5", " 2")}, 5, 2},
        {"past 32 bits",
         {Counts("2147483647", "2147483647"), Counts("1", "2")},
         2147483648,
         2147483649},
        {"past 64 bits", {Counts("99999999999999999999", "-99999999999999999999")}, kTop, kBottom},
        {"sum past the top", {Counts("9223372036854775807", "1"), Counts("1", "1")}, kTop, 2},
        {"sum past the bottom",
         {Counts("-9223372036854775807", "0"), Counts("-9223372036854775807", "0")},
         kBottom,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const InputTotals totals = SumInputCounts(c.items);
        EXPECT_EQ(totals.keystrokes, c.keystrokes);
        EXPECT_EQ(totals.mouseClicks, c.clicks);
    }
}

}  // namespace
}  // namespace tx::dev

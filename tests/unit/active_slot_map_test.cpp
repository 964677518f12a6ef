#include "engine/active_slot_map.h"

#include <gtest/gtest.h>

namespace tx {
namespace {

TEST(ActiveSlotMap, CountsIntervalsWithInputPerTenMinuteSlot) {
    ActiveSlotMap map;
    map.addActiveInterval(1789891200);  // the slot's first second
    map.addActiveInterval(1789891799);  // its last
    map.addActiveInterval(1789891800);  // the next slot's first
    EXPECT_EQ(map.activeIntervals(1789891200), 2);
    EXPECT_EQ(map.activeIntervals(1789891800), 1);
    EXPECT_EQ(map.activeIntervals(1789890600), 0);
    EXPECT_TRUE(map.contains(1789891800));
    EXPECT_FALSE(map.contains(1789892400));
}

}  // namespace
}  // namespace tx

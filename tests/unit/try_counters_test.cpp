#include "queue/try_counters.h"

#include <gtest/gtest.h>

namespace tx {
namespace {

TEST(TryCounters, KeysJoinTheLogTimeAndTheKind) {
    EXPECT_EQ(TryCounters::Key("1790000400", TryKind::ScreenRecordSend), "1790000400_1");
    EXPECT_EQ(TryCounters::Key("123a", TryKind::Upload), "123a_2");
}

TEST(TryCounters, CountEachSlotAndKindApart) {
    TryCounters counters;
    EXPECT_EQ(counters.read("100", TryKind::ScreenRecordSend), 0);
    counters.increment("100", TryKind::ScreenRecordSend);
    counters.increment("100", TryKind::ScreenRecordSend);
    counters.increment("100", TryKind::Upload);
    counters.increment("200", TryKind::ScreenRecordSend);
    EXPECT_EQ(counters.read("100", TryKind::ScreenRecordSend), 2);
    EXPECT_EQ(counters.read("100", TryKind::Upload), 1);
    EXPECT_EQ(counters.read("200", TryKind::ScreenRecordSend), 1);
    EXPECT_EQ(counters.read("10", TryKind::ScreenRecordSend), 0) << "keys are whole texts";

    counters.remove("100", TryKind::ScreenRecordSend);
    EXPECT_EQ(counters.read("100", TryKind::ScreenRecordSend), 0);
    EXPECT_EQ(counters.read("100", TryKind::Upload), 1) << "the other kind stays";
    counters.remove("999", TryKind::Upload);  // removing a missing counter does nothing
    counters.increment("100", TryKind::ScreenRecordSend);
    EXPECT_EQ(counters.read("100", TryKind::ScreenRecordSend), 1) << "counts again from 0";
}

TEST(TryCounters, EachFailureOfASlotIsNotedOnceUntilItsNotesAreForgotten) {
    TryCounters counters;
    EXPECT_TRUE(counters.firstNote("100", "failed"));
    EXPECT_FALSE(counters.firstNote("100", "failed"));
    EXPECT_TRUE(counters.firstNote("100", "refused"));
    EXPECT_TRUE(counters.firstNote("1000", "failed"));
    counters.forgetNotes("100");
    EXPECT_TRUE(counters.firstNote("100", "failed"));
    EXPECT_FALSE(counters.firstNote("1000", "failed")) << "a longer log time is another slot";
}

}  // namespace
}  // namespace tx

#include "ui/model/suspend_reminder_choices.h"

#include <gtest/gtest.h>

namespace tx {
namespace {

TEST(SuspendReminderChoices, StoredValuesSelectTheirChoiceOrTen) {
    struct Case {
        bool on;
        int stored;
        SuspendDialogOpening opens;
    } cases[] = {
        {true, 10, {true, 0}},
        {true, 15, {true, 1}},
        {true, 60, {true, 6}},
        {true, 25, {true, 0}},
        {true, 0, {true, 0}},
        {true, 61, {true, 0}},
        // An unticked reminder leaves -1 and "no": the box opens unticked with 10.
        {false, -1, {false, 0}},
        {false, 30, {false, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SuspendDialogOpens(c.on, c.stored), c.opens) << c.on << " " << c.stored;
    }
}

TEST(SuspendReminderChoices, OkSuspendsWithTheChoiceOrWithoutReminder) {
    EXPECT_EQ(SuspendReminderMinutes(true, 0), 10);
    EXPECT_EQ(SuspendReminderMinutes(true, 3), 30);
    EXPECT_EQ(SuspendReminderMinutes(true, 6), 60);
    EXPECT_EQ(SuspendReminderMinutes(false, 3), -1);
    EXPECT_EQ(SuspendReminderMinutes(true, 7), -1);
}

}  // namespace
}  // namespace tx

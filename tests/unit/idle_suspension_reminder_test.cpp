#include "engine/idle_suspension_reminder.h"

#include <gtest/gtest.h>

namespace tx {
namespace {

TEST(IdleSuspensionReminder, RemindsOnceWhenInputGoesOnForMoreThanTwoMinutes) {
    IdleSuspensionReminder reminder;
    reminder.noteIdleSuspension();
    EXPECT_FALSE(reminder.checkOnInput(5000));
    EXPECT_EQ(reminder.firstActivityWhileSuspended(), 5000);
    EXPECT_FALSE(reminder.checkOnInput(5120));  // exactly 120 seconds
    EXPECT_TRUE(reminder.checkOnInput(5121));
    EXPECT_FALSE(reminder.reminderPending());
    EXPECT_FALSE(reminder.checkOnInput(5200));
}

TEST(IdleSuspensionReminder, ASuspensionByTheUserNeverReminds) {
    IdleSuspensionReminder reminder;
    EXPECT_FALSE(reminder.checkOnInput(5000));
    EXPECT_FALSE(reminder.checkOnInput(9000));
    EXPECT_TRUE(reminder.reminderPending());
}

TEST(IdleSuspensionReminder, TheFirstActivityIsNotedOncePerRun) {
    IdleSuspensionReminder reminder;
    reminder.noteIdleSuspension();
    EXPECT_FALSE(reminder.checkOnInput(5000));
    EXPECT_TRUE(reminder.checkOnInput(5200));
    reminder.noteResume();
    EXPECT_FALSE(reminder.suspendedByIdleOperation());
    EXPECT_TRUE(reminder.reminderPending());

    // The next idle suspension reminds at its first input: the first activity stays at 5000.
    reminder.noteIdleSuspension();
    EXPECT_TRUE(reminder.checkOnInput(9000));
    EXPECT_EQ(reminder.firstActivityWhileSuspended(), 5000);
}

}  // namespace
}  // namespace tx

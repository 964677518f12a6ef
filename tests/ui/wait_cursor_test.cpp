#include "ui/controls/wait_cursor.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace tx {
namespace {

// Whatever order a window's steps turn it on and off, the application's cursor comes back, and
// never a cursor that another window set is taken off.
TEST(WaitCursor, OnAndOffAreBalancedAndGoingAwayTakesItOff) {
    QApplication::setOverrideCursor(Qt::CrossCursor);  // another window's
    {
        WaitCursor waiting;
        waiting.set(true);
        waiting.set(true);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        waiting.set(false);
        waiting.set(false);
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
        waiting.set(true);
    }
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::CrossCursor);
    QApplication::restoreOverrideCursor();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace tx

#include "engine/extra_screenshot_queue.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/recording_logger.h"

namespace tx {
namespace {

class ExtraScreenshotQueueTest : public ::testing::Test {
  protected:
    test::RecordingLogger log_;
    ScreenShotRecordManager queue_{log_};
};

TEST_F(ExtraScreenshotQueueTest, EachAdditionTracesTheWholeQueue) {
    queue_.AddEntry(1'789'916'880);
    queue_.AddEntry(1'789'917'060);

    const std::vector<std::string> expected = {
        "trace| ScreenShotRecordManager::AddEntry|(timestamp=1789916880) Queue=> "
        "ScreenShotRecord: [Record (1789916880)] ",
        "trace| ScreenShotRecordManager::AddEntry|(timestamp=1789917060) Queue=> "
        "ScreenShotRecord: [Record (1789916880)] [Record (1789917060)] ",
    };
    EXPECT_EQ(log_.lines(), expected);
    for (const test::RecordingLogger::Entry& entry : log_.entries()) {
        EXPECT_EQ(entry.file, TraceFile::ScreenRecord);
    }
}

// Only entries strictly below the time are due; they leave in list order, even when the list is
// not sorted, and the others keep their order.
TEST_F(ExtraScreenshotQueueTest, TakesEveryEntryBelowTheTimeInListOrder) {
    for (const int64_t t : {500, 100, 300, 200, 400}) {
        queue_.AddEntry(t);
    }

    EXPECT_EQ(queue_.TakeDueBefore(100), std::vector<int64_t>{});
    EXPECT_EQ(queue_.TakeDueBefore(301), (std::vector<int64_t>{100, 300, 200}));
    EXPECT_EQ(queue_.entries(), (std::vector<int64_t>{500, 400}));
    EXPECT_EQ(queue_.TakeDueBefore(301), std::vector<int64_t>{});
    EXPECT_EQ(queue_.TakeDueBefore(501), (std::vector<int64_t>{500, 400}));
    EXPECT_TRUE(queue_.entries().empty());
}

}  // namespace
}  // namespace tx

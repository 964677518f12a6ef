#include "engine/worker_input_meter.h"

#include <gtest/gtest.h>

#include "tests/support/answering_worker_channel.h"
#include "tests/support/recording_logger.h"
#include "tests/support/recording_operations.h"
#include "tests/support/scripted_runner.h"

namespace tx {
namespace {

class WorkerInputMeterTest : public ::testing::Test {
  protected:
    WorkerInputMeterTest() {
        runner_.startResult = pid_t{4242};
        trackers_.setInUse(WorkerKind::Activity, true);
        trackers_.startAtSessionBegin();
    }

    test::RecordingLogger log_;
    test::RecordingOperations operations_;
    test::ScriptedRunner runner_;
    test::AnsweringWorkerChannel channel_;
    WorkerTrackers trackers_{{runner_, channel_, operations_, log_, "/opt/tx", 3, [] {}}};
    WorkerInputMeter meter_{trackers_};
};

TEST_F(WorkerInputMeterTest, TakeAsksTheStartedWorkerForClicksThenKeystrokes) {
    channel_.answers[kClicksMessage] = {{true, 4}};
    channel_.answers[kKeystrokesMessage] = {{true, 31}};
    EXPECT_EQ(meter_.take(), (InputCounts{31, 4}));
    ASSERT_EQ(channel_.sent.size(), 2u);
    EXPECT_EQ(channel_.sent[0].message, kClicksMessage);
    EXPECT_EQ(channel_.sent[1].message, kKeystrokesMessage);
    EXPECT_EQ(channel_.sent[1].name, kActivityWorker.name);
    EXPECT_EQ(channel_.sent[1].pid, 4242);
}

// Counts count only when both queries reached the worker.
TEST_F(WorkerInputMeterTest, AWorkerThatDoesNotAnswerBothGivesNoCounts) {
    channel_.answers[kClicksMessage] = {{true, 4}};
    EXPECT_EQ(meter_.take(), InputCounts{});
    channel_.answers[kKeystrokesMessage] = {{true, 31}};
    EXPECT_EQ(meter_.take(), InputCounts{});
}

TEST_F(WorkerInputMeterTest, AWorkerGivenUpIsNotAsked) {
    trackers_.setInUse(WorkerKind::Activity, false);
    EXPECT_EQ(meter_.take(), InputCounts{});
    EXPECT_TRUE(channel_.sent.empty());
}

// Discarding and stopping send nothing: the worker's next answer starts after the last query,
// and the trackers stop the worker at logout.
TEST_F(WorkerInputMeterTest, DiscardAndStopLeaveTheWorkerAlone) {
    meter_.install();
    meter_.discard();
    meter_.stop();
    EXPECT_TRUE(channel_.sent.empty());
    EXPECT_TRUE(channel_.posted.empty());
    EXPECT_EQ(runner_.started.size(), 1u);
}

}  // namespace
}  // namespace tx

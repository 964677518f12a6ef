// The activity worker stand-in as the client meets it: started as a child with its socket in a
// runtime folder of the test's own, asked through the client's worker channel.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/linux/unix_socket_worker_channel.h"
#include "queue/worker_trackers.h"
#include "tests/support/eventually.h"
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"
#include "tests/x11/injected_input.h"
#include "tests/x11/test_screen.h"

namespace tx {
namespace {

// The stand-in's own question: injected presses it passed over so far.
constexpr uint32_t kInjectedSeenMessage = 0x4F0;

class ActwatchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(display_) << "no X display";
        ASSERT_TRUE(worker_.started());
        // The socket appears once the worker counts.
        ASSERT_TRUE(test::Eventually(
            [&] { return channel_.find(kActivityWorker.name, pid_) || worker_.hasEnded(); }));
        ASSERT_FALSE(worker_.hasEnded()) << "actwatch ended at once";
    }

    // This process's environment with the runtime folder `runtime`.
    static test::SpawnOptions WorkerOptions(const std::string& runtime) {
        test::SpawnOptions options;
        options.environment = test::EnvironmentWithout("XDG_RUNTIME_DIR");
        options.environment.push_back("XDG_RUNTIME_DIR=" + runtime);
        return options;
    }

    int32_t ask(uint32_t message) {
        const WorkerAnswer answer =
            channel_.send(kActivityWorker.name, pid_, message, WorkerTrackers::kAnswerWait);
        EXPECT_TRUE(answer.found) << "message " << message;
        return answer.value;
    }

    XDisplayHandle display_ = test::OpenTestDisplay();
    test::TempFolder runtime_;
    test::RunningProgram worker_{
        std::string(TX_APP_FOLDER) + "actwatch", {}, WorkerOptions(runtime_.path())};
    const pid_t pid_ = worker_.pid();
    UnixSocketWorkerChannel channel_{runtime_.path()};
};

TEST_F(ActwatchTest, AnswersTheHeartbeatAndCountsNoInjectedInput) {
    EXPECT_EQ(ask(kActivityWorker.heartbeat), 1);
    const test::ClickCatcher catcher(display_.get());

    ASSERT_TRUE(test::InjectKeysAndClicks());
    ASSERT_TRUE(
        test::Eventually([&] { return ask(kInjectedSeenMessage) >= test::kInjectedPresses; }));

    EXPECT_EQ(ask(kClicksMessage), 0);
    EXPECT_EQ(ask(kKeystrokesMessage), 0);
    EXPECT_EQ(ask(kClicksMessage), 0);
    EXPECT_EQ(ask(kKeystrokesMessage), 0);
}

TEST_F(ActwatchTest, EndsOnTheStopMessageAndRemovesItsSocket) {
    ASSERT_TRUE(channel_.post(kActivityWorker.name, pid_, kStopMessage));
    EXPECT_EQ(worker_.wait(), 0);
    EXPECT_FALSE(test::FileExists(
        UnixSocketWorkerChannel::SocketPath(runtime_.path(), kActivityWorker.name)));
}

}  // namespace
}  // namespace tx

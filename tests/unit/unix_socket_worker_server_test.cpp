// The worker's side of the socket against the client's channel in the same process: the slow
// message is answered on a thread of its own while heartbeats are answered, a second one meanwhile
// gets 0, and a stop cuts the slow answer short and waits for it.

#include "platform/linux/unix_socket_worker_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include "platform/linux/unix_socket_worker_channel.h"
#include "tests/support/temp_folder.h"

namespace tx {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t kHeartbeat = 0x401;
constexpr uint32_t kSlow = 0x402;
constexpr uint32_t kStop = 0x404;
const std::string kName = "tx_worker";

TEST(UnixSocketWorkerServer, HeartbeatsAreAnsweredWhileTheSlowAnswerRuns) {
    test::TempFolder folder;
    Result<UnixSocketWorkerServer> server = UnixSocketWorkerServer::Listen(folder.path(), kName);
    ASSERT_TRUE(server) << server.message();
    std::promise<void> slowBegan;
    std::promise<int32_t> slowResult;
    std::shared_future<int32_t> release = slowResult.get_future().share();
    bool cutShort = false;
    std::thread serving([&] {
        const Status served = server.value().serve(
            [&](uint32_t message) -> int32_t {
                if (message != kSlow) {
                    return message == kHeartbeat ? 1 : -1;
                }
                slowBegan.set_value();
                return release.get();
            },
            kStop, {kSlow, [&] { cutShort = true; }});
        EXPECT_TRUE(served);
    });
    UnixSocketWorkerChannel channel(folder.path());
    const pid_t self = ::getpid();

    // The first slow message is answered when its answer is ready, whatever came meanwhile.
    std::future<WorkerAnswer> first =
        std::async(std::launch::async, [&] { return channel.send(kName, self, kSlow, 60s); });
    slowBegan.get_future().wait();
    EXPECT_EQ(channel.send(kName, self, kHeartbeat, 5s).value, 1);
    EXPECT_EQ(channel.send(kName, self, kSlow, 5s).value, 0);
    EXPECT_EQ(channel.send(kName, self, kHeartbeat, 5s).value, 1);
    slowResult.set_value(7);
    EXPECT_EQ(first.get().value, 7);
    EXPECT_FALSE(cutShort);

    // A stop with no slow answer under way cuts nothing short.
    EXPECT_TRUE(channel.post(kName, self, kStop));
    serving.join();
    EXPECT_FALSE(cutShort);
}

TEST(UnixSocketWorkerServer, AStopCutsTheSlowAnswerShortAndWaitsForIt) {
    test::TempFolder folder;
    Result<UnixSocketWorkerServer> server = UnixSocketWorkerServer::Listen(folder.path(), kName);
    ASSERT_TRUE(server) << server.message();
    std::promise<void> slowBegan;
    std::promise<int32_t> cut;
    std::thread serving([&] {
        (void)server.value().serve(
            [&](uint32_t) -> int32_t {
                slowBegan.set_value();
                return cut.get_future().get();
            },
            kStop, {kSlow, [&] { cut.set_value(0); }});
    });
    UnixSocketWorkerChannel channel(folder.path());
    const pid_t self = ::getpid();
    std::future<WorkerAnswer> slow =
        std::async(std::launch::async, [&] { return channel.send(kName, self, kSlow, 60s); });
    slowBegan.get_future().wait();
    EXPECT_TRUE(channel.post(kName, self, kStop));
    serving.join();
    const WorkerAnswer answer = slow.get();
    EXPECT_TRUE(answer.found);
    EXPECT_EQ(answer.value, 0);
}

}  // namespace
}  // namespace tx

// A stand-in for the activity worker: counts the user's keystrokes and mouse clicks on the X
// display, listens on its socket in $XDG_RUNTIME_DIR, answers heartbeats and the two count
// queries, and ends on the stop message. No arguments.

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "platform/folders.h"
#include "platform/linux/unix_socket_worker_server.h"
#include "platform/x11/xinput_counter.h"
#include "queue/worker_trackers.h"

namespace {

using namespace tx;

// Not a message of the client: the injected key and button presses passed over so far, so a
// test can tell that the worker sees input before it asks for the counts.
constexpr uint32_t kInjectedSeenMessage = 0x4F0;

int32_t AnswerTo(uint32_t message, XInputCounter& counter) {
    switch (message) {
        case kActivityWorker.heartbeat:
            return 1;
        case kKeystrokesMessage:
            return counter.takeKeystrokes();
        case kClicksMessage:
            return counter.takeClicks();
        case kInjectedSeenMessage:
            return static_cast<int32_t>(counter.injectedSeen());
        default:
            return 0;
    }
}

}  // namespace

int main() {
    const XdgFolders folders;
    const std::optional<std::string> runtime = folders.runtime();
    if (!runtime) {
        std::fputs("actwatch: no runtime folder (XDG_RUNTIME_DIR)\n", stderr);
        return 2;
    }
    // Counting starts before the socket appears: a worker that answers is already counting.
    Result<std::unique_ptr<XInputCounter>> counter = XInputCounter::Start();
    if (!counter) {
        std::fprintf(stderr, "actwatch: %s\n", counter.message().c_str());
        return 4;
    }
    Result<UnixSocketWorkerServer> server =
        UnixSocketWorkerServer::Listen(*runtime, kActivityWorker.name);
    if (!server) {
        std::fprintf(stderr, "actwatch: %s\n", server.message().c_str());
        return 3;
    }
    XInputCounter& counting = *counter.value();
    const Status served = server.value().serve(
        [&counting](uint32_t message) { return AnswerTo(message, counting); }, kStopMessage);
    if (!served) {
        std::fprintf(stderr, "actwatch: %s\n", served.message().c_str());
        return 5;
    }
    return 0;
}

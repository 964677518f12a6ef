#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/linux/unique_fd.h"
#include "platform/result.h"

namespace tx {

// The worker's side of UnixSocketWorkerChannel: listens on "<folder>/<name>.sock" and answers
// each message with a 32-bit signed number, one connection at a time, but for the one message
// whose answer takes long. The socket file goes with the object.
class UnixSocketWorkerServer {
  public:
    // The answer to one message.
    using Answer = std::function<int32_t(uint32_t message)>;

    // A message whose answer takes long (an upload): it is answered on a thread of its own, so
    // that heartbeats are answered meanwhile. Another one that comes while it is under way is
    // answered 0 at once.
    struct SlowMessage {
        std::optional<uint32_t> message;
        // Cuts short the answer under way when serving ends; serving then waits for it.
        std::function<void()> cutShort;
    };

    // Listens under `name` in `folder`, replacing a socket file left there.
    static Result<UnixSocketWorkerServer> Listen(const std::string& folder,
                                                 const std::string& name);

    UnixSocketWorkerServer(UnixSocketWorkerServer&&) = default;
    UnixSocketWorkerServer& operator=(UnixSocketWorkerServer&&) = default;
    ~UnixSocketWorkerServer();

    const std::string& path() const { return path_; }

    // Answers messages until `stopMessage` arrives, which gets no answer (it is posted). An error
    // when the socket stops accepting connections. Returns once the slow answer under way, if
    // any, has been given; `answer` is called on two threads at once then.
    Status serve(const Answer& answer, uint32_t stopMessage, const SlowMessage& slow = {});

  private:
    UnixSocketWorkerServer(UniqueFd fd, std::string path)
        : fd_(std::move(fd)), path_(std::move(path)) {}

    UniqueFd fd_;
    std::string path_;
};

}  // namespace tx

#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/linux/unique_fd.h"
#include "platform/result.h"

namespace tx {

// The worker's side of UnixSocketWorkerChannel: listens on "<folder>/<name>.sock" and answers
// each message with a 32-bit signed number, one connection at a time. The socket file goes with
// the object.
class UnixSocketWorkerServer {
  public:
    // The answer to one message.
    using Answer = std::function<int32_t(uint32_t message)>;

    // Listens under `name` in `folder`, replacing a socket file left there.
    static Result<UnixSocketWorkerServer> Listen(const std::string& folder,
                                                 const std::string& name);

    UnixSocketWorkerServer(UnixSocketWorkerServer&&) = default;
    UnixSocketWorkerServer& operator=(UnixSocketWorkerServer&&) = default;
    ~UnixSocketWorkerServer();

    const std::string& path() const { return path_; }

    // Answers messages until `stopMessage` arrives, which gets no answer (it is posted). An error
    // when the socket stops accepting connections.
    Status serve(const Answer& answer, uint32_t stopMessage);

  private:
    UnixSocketWorkerServer(UniqueFd fd, std::string path)
        : fd_(std::move(fd)), path_(std::move(path)) {}

    UniqueFd fd_;
    std::string path_;
};

}  // namespace tx

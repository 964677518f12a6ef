#pragma once

#include <string>

#include "platform/worker_channel.h"

namespace tx {

// Workers listen on the stream socket "<folder>/<name>.sock". A message is the 32-bit number in
// host order; the worker answers a sent message with a 32-bit signed number. The peer's process
// id (SO_PEERCRED) must be the expected one.
class UnixSocketWorkerChannel final : public WorkerChannel {
  public:
    explicit UnixSocketWorkerChannel(std::string folder) : folder_(std::move(folder)) {}

    static std::string SocketPath(const std::string& folder, const std::string& name);

    WorkerAnswer send(const std::string& name, pid_t expectedPid, uint32_t message,
                      std::chrono::milliseconds timeout) override;
    bool post(const std::string& name, pid_t expectedPid, uint32_t message) override;
    bool find(const std::string& name, pid_t expectedPid) override;

  private:
    std::string folder_;
};

}  // namespace tx

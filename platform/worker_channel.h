#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace tx {

// What a worker answered a message with.
struct WorkerAnswer {
    // A worker under that name was reached, and it is the expected process.
    bool found = false;
    // Its answer; 0 when none came.
    int32_t value = 0;
};

// Messages to the long-running worker programs, each known by a fixed name. A worker is trusted
// only when it is the process the client started (`expectedPid`); any other process answering
// under the name counts as no worker at all.
class WorkerChannel {
  public:
    virtual ~WorkerChannel() = default;
    // Sends `message` and waits at most `timeout` for the answer.
    virtual WorkerAnswer send(const std::string& name, pid_t expectedPid, uint32_t message,
                              std::chrono::milliseconds timeout) = 0;
    // Hands `message` over without waiting for an answer; false when no worker took it.
    virtual bool post(const std::string& name, pid_t expectedPid, uint32_t message) = 0;
    // Whether the expected worker is there under `name`.
    virtual bool find(const std::string& name, pid_t expectedPid) = 0;
};

}  // namespace tx

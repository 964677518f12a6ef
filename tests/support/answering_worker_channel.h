#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/worker_channel.h"

namespace tx::test {

// A worker channel that answers from queues, one per worker name and one per message number (the
// worker's first), and records what was sent and posted; a message without a queued answer
// finds no worker.
class AnsweringWorkerChannel final : public WorkerChannel {
  public:
    struct Message {
        std::string name;
        pid_t pid;
        uint32_t message;
    };

    WorkerAnswer send(const std::string& name, pid_t pid, uint32_t message,
                      std::chrono::milliseconds) override {
        sent.push_back({name, pid, message});
        std::deque<WorkerAnswer>& queue =
            workerAnswers[name].empty() ? answers[message] : workerAnswers[name];
        if (queue.empty()) {
            return {};
        }
        const WorkerAnswer answer = queue.front();
        queue.pop_front();
        return answer;
    }
    bool post(const std::string& name, pid_t pid, uint32_t message) override {
        posted.push_back({name, pid, message});
        return true;
    }
    bool find(const std::string&, pid_t) override { return workerFound; }

    std::map<std::string, std::deque<WorkerAnswer>> workerAnswers;
    std::map<uint32_t, std::deque<WorkerAnswer>> answers;
    bool workerFound = true;
    std::vector<Message> sent;
    std::vector<Message> posted;
};

}  // namespace tx::test

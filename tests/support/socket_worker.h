#pragma once

// A worker that listens on its socket in this process and answers each message from a table,
// for tests of the client's side of the worker channel.

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tx::test {

class SocketWorker {
  public:
    // Answers a message; returning false sends no answer.
    using Answer = std::function<bool(uint32_t message, int32_t& answer)>;

    SocketWorker(const std::string& path, Answer answer) : path_(path), answer_(std::move(answer)) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ::unlink(path.c_str());
        ready_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 8) == 0;
        thread_ = std::thread([this] { serve(); });
    }
    ~SocketWorker() {
        stopping_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        thread_.join();
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    SocketWorker(const SocketWorker&) = delete;
    SocketWorker& operator=(const SocketWorker&) = delete;

    bool ready() const { return ready_; }
    std::vector<uint32_t> messages() const {
        std::lock_guard lock(mutex_);
        return messages_;
    }

  private:
    void serve() {
        while (!stopping_) {
            const int client = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            uint32_t message = 0;
            if (::recv(client, &message, sizeof message, MSG_WAITALL) == sizeof message) {
                {
                    std::lock_guard lock(mutex_);
                    messages_.push_back(message);
                }
                int32_t answer = 0;
                if (answer_(message, answer)) {
                    (void)!::send(client, &answer, sizeof answer, MSG_NOSIGNAL);
                }
            }
            ::close(client);
        }
    }

    std::string path_;
    Answer answer_;
    int fd_ = -1;
    bool ready_ = false;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<uint32_t> messages_;
    std::thread thread_;
};

}  // namespace tx::test

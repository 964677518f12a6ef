#include "platform/linux/unix_socket_worker_server.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/linux/errno_text.h"
#include "platform/linux/unix_socket_worker_channel.h"

namespace tx {
namespace {

// A client that connects and sends nothing holds the worker this long at most.
constexpr timeval kMessageWait{5, 0};

// The message of one connection, when it came complete.
bool ReadMessage(int client, uint32_t& message) {
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &kMessageWait, sizeof kMessageWait);
    ssize_t got = 0;
    do {
        got = ::recv(client, &message, sizeof message, MSG_WAITALL);
    } while (got < 0 && errno == EINTR);
    return got == sizeof message;
}

void SendAnswer(int client, int32_t value) {
    (void)!::send(client, &value, sizeof value, MSG_NOSIGNAL);
}

// The slow answer under way, on its own thread with its own connection.
class BackgroundAnswer {
  public:
    explicit BackgroundAnswer(const UnixSocketWorkerServer::Answer& answer) : answer_(answer) {}
    ~BackgroundAnswer() { join(); }
    BackgroundAnswer(const BackgroundAnswer&) = delete;
    BackgroundAnswer& operator=(const BackgroundAnswer&) = delete;

    bool busy() const { return busy_; }

    // Answers `message` on `client` once the previous answer has been given.
    void start(UniqueFd client, uint32_t message) {
        join();
        busy_ = true;
        thread_ = std::thread([this, client = std::move(client), message] {
            SendAnswer(client.get(), answer_(message));
            busy_ = false;
        });
    }

    void finish(const std::function<void()>& cutShort) {
        if (busy_ && cutShort) {
            cutShort();
        }
        join();
    }

  private:
    void join() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    const UnixSocketWorkerServer::Answer& answer_;
    std::atomic<bool> busy_{false};
    std::thread thread_;
};

}  // namespace

Result<UnixSocketWorkerServer> UnixSocketWorkerServer::Listen(const std::string& folder,
                                                              const std::string& name) {
    const std::string path = UnixSocketWorkerChannel::SocketPath(folder, name);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        return Result<UnixSocketWorkerServer>::fail("socket path too long: " + path);
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    ::unlink(path.c_str());
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid() ||
        ::bind(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd.get(), 8) != 0) {
        return Result<UnixSocketWorkerServer>::fail("cannot listen on " + path + ": " +
                                                    ErrnoText(errno));
    }
    return UnixSocketWorkerServer(std::move(fd), path);
}

UnixSocketWorkerServer::~UnixSocketWorkerServer() {
    if (fd_.valid()) {
        ::unlink(path_.c_str());
    }
}

Status UnixSocketWorkerServer::serve(const Answer& answer, uint32_t stopMessage,
                                     const SlowMessage& slow) {
    BackgroundAnswer background(answer);
    for (;;) {
        UniqueFd client(::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!client.valid()) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            const Status failed =
                Status::fail("accepting on " + path_ + " failed: " + ErrnoText(errno));
            background.finish(slow.cutShort);
            return failed;
        }
        uint32_t message = 0;
        if (!ReadMessage(client.get(), message)) {
            continue;
        }
        if (message == stopMessage) {
            background.finish(slow.cutShort);
            return Status::ok();
        }
        if (message == slow.message && background.busy()) {
            SendAnswer(client.get(), 0);
        } else if (message == slow.message) {
            background.start(std::move(client), message);
        } else {
            SendAnswer(client.get(), answer(message));
        }
    }
}

}  // namespace tx

#include "platform/linux/unix_socket_worker_server.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>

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

Status UnixSocketWorkerServer::serve(const Answer& answer, uint32_t stopMessage) {
    for (;;) {
        const UniqueFd client(::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        if (!client.valid()) {
            if (errno == EINTR || errno == ECONNABORTED) {
                continue;
            }
            return Status::fail("accepting on " + path_ + " failed: " + ErrnoText(errno));
        }
        uint32_t message = 0;
        if (!ReadMessage(client.get(), message)) {
            continue;
        }
        if (message == stopMessage) {
            return Status::ok();
        }
        const int32_t value = answer(message);
        (void)!::send(client.get(), &value, sizeof value, MSG_NOSIGNAL);
    }
}

}  // namespace tx

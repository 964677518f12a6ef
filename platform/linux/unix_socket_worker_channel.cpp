#include "platform/linux/unix_socket_worker_channel.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/linux/unique_fd.h"

namespace tx {
namespace {

using Clock = std::chrono::steady_clock;

// A connection to the expected worker under `path`, or an invalid descriptor.
UniqueFd Connect(const std::string& path, pid_t expectedPid) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (expectedPid <= 0 || path.size() >= sizeof address.sun_path) {
        return {};
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    UniqueFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!fd.valid() ||
        ::connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        return {};
    }
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(fd.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 ||
        peer.pid != expectedPid) {
        return {};
    }
    return fd;
}

bool WriteMessage(int fd, uint32_t message) {
    const char* bytes = reinterpret_cast<const char*>(&message);
    size_t left = sizeof message;
    while (left > 0) {
        const ssize_t written = ::send(fd, bytes, left, MSG_NOSIGNAL);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        bytes += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

// Reads the 32-bit answer before `deadline`.
bool ReadAnswer(int fd, Clock::time_point deadline, int32_t& answer) {
    char* bytes = reinterpret_cast<char*>(&answer);
    size_t got = 0;
    while (got < sizeof answer) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd watch{fd, POLLIN, 0};
        const int ready =
            ::poll(&watch, 1, static_cast<int>(std::min<long long>(left.count(), INT_MAX)));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            return false;
        }
        const ssize_t read = ::recv(fd, bytes + got, sizeof answer - got, 0);
        if (read < 0 && errno == EINTR) {
            continue;
        }
        if (read <= 0) {
            return false;
        }
        got += static_cast<size_t>(read);
    }
    return true;
}

}  // namespace

std::string UnixSocketWorkerChannel::SocketPath(const std::string& folder,
                                                const std::string& name) {
    return folder + "/" + name + ".sock";
}

WorkerAnswer UnixSocketWorkerChannel::send(const std::string& name, pid_t expectedPid,
                                           uint32_t message, std::chrono::milliseconds timeout) {
    const Clock::time_point deadline = Clock::now() + timeout;
    const UniqueFd fd = Connect(SocketPath(folder_, name), expectedPid);
    if (!fd.valid()) {
        return {};
    }
    WorkerAnswer answer{true, 0};
    int32_t value = 0;
    if (WriteMessage(fd.get(), message) && ReadAnswer(fd.get(), deadline, value)) {
        answer.value = value;
    }
    return answer;
}

bool UnixSocketWorkerChannel::post(const std::string& name, pid_t expectedPid, uint32_t message) {
    const UniqueFd fd = Connect(SocketPath(folder_, name), expectedPid);
    return fd.valid() && WriteMessage(fd.get(), message);
}

bool UnixSocketWorkerChannel::find(const std::string& name, pid_t expectedPid) {
    return Connect(SocketPath(folder_, name), expectedPid).valid();
}

}  // namespace tx

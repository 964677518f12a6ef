#include "apps/txclient-headless/console_input.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>

namespace tx {

ConsoleInput::ConsoleInput(std::function<void(const std::string& line)> onLine, int fd)
    : onLine_(std::move(onLine)), fd_(fd), wake_(eventfd(0, EFD_CLOEXEC)) {
    thread_ = std::thread([this] { run(); });
}

ConsoleInput::~ConsoleInput() {
    const uint64_t one = 1;
    (void)!write(wake_.get(), &one, sizeof one);
    thread_.join();
}

void ConsoleInput::run() {
    std::array<char, 4096> buffer{};
    for (;;) {
        std::array<pollfd, 2> fds{pollfd{fd_, POLLIN, 0}, pollfd{wake_.get(), POLLIN, 0}};
        if (poll(fds.data(), fds.size(), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        if (fds[1].revents != 0) {
            return;
        }
        const ssize_t got = read(fd_, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            // The last line may lack its line end.
            if (!pending_.empty()) {
                onLine_(std::exchange(pending_, {}));
            }
            return;
        }
        pending_.append(buffer.data(), static_cast<size_t>(got));
        deliverLines();
    }
}

std::optional<std::string> ReadOneLine(int fd) {
    std::string line;
    char byte = 0;
    for (;;) {
        const ssize_t got = read(fd, &byte, 1);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        if (byte == '\n') {
            break;
        }
        line += byte;
    }
    if (line.empty() && byte != '\n') {
        return std::nullopt;
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

void ConsoleInput::deliverLines() {
    for (size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
        std::string line = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        onLine_(line);
    }
}

}  // namespace tx

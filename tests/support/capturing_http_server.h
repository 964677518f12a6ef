#pragma once

// A raw HTTP server on 127.0.0.1 that keeps every request's bytes exactly as they arrived (the
// request line, the headers and the body) and then answers, stalls or drops the connection as
// told. It serves one connection at a time on its own thread until the object goes. A connection
// that opens with a TLS handshake gets the answer straight away, as a plain HTTP server's would.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/ascii_text.h"
#include "foundation/decimal_number.h"

namespace tx::test {

// The request line and the header lines of a raw request, and its body.
struct SplitRequest {
    std::string requestLine;
    std::set<std::string> headers;
    std::string body;
};

inline SplitRequest SplitRawRequest(const std::string& raw) {
    SplitRequest split;
    const size_t end = raw.find("\r\n\r\n");
    if (end == std::string::npos) {
        return split;
    }
    std::istringstream lines(raw.substr(0, end + 2));
    std::string line;
    std::getline(lines, split.requestLine);
    while (std::getline(lines, line)) {
        split.headers.insert(line);
    }
    split.body = raw.substr(end + 4);
    return split;
}

// What the server does once it has read a request whole.
struct CaptureAnswer {
    enum class Kind {
        // Sends the status line, `headers`, Content-Length, "Connection: close" and `body`.
        Respond,
        // Sends nothing and keeps the connection open until the client closes it.
        Stall,
        // Closes the connection without a byte of answer.
        Drop,
    };
    Kind kind = Kind::Respond;
    int status = 200;
    std::string reason = "OK";
    // Extra header lines, each ending in CR LF.
    std::string headers;
    std::string body = "statuscode=1";
};

class CapturingHttpServer {
  public:
    explicit CapturingHttpServer(CaptureAnswer answer = {})
        : answer_(std::move(answer)), stop_(eventfd(0, EFD_CLOEXEC)) {}
    ~CapturingHttpServer() { stop(); }
    CapturingHttpServer(const CapturingHttpServer&) = delete;
    CapturingHttpServer& operator=(const CapturingHttpServer&) = delete;

    // Listens on a port of the system's choosing and starts serving; false when it cannot.
    bool start() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (listener_ < 0 || stop_ < 0 ||
            bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(listener_, 4) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return false;
        }
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
        return true;
    }

    void stop() {
        if (thread_.joinable()) {
            const uint64_t one = 1;
            (void)!write(stop_, &one, sizeof one);
            thread_.join();
        }
        for (int* fd : {&listener_, &stop_}) {
            if (*fd >= 0) {
                close(*fd);
                *fd = -1;
            }
        }
    }

    int port() const { return port_; }
    std::string address(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // The requests read so far, each as it arrived.
    std::vector<std::string> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

  private:
    // Waits until `fd` can be read; false when the server is stopping.
    bool waitReadable(int fd) const {
        pollfd fds[2] = {{fd, POLLIN, 0}, {stop_, POLLIN, 0}};
        while (poll(fds, 2, -1) < 0) {
        }
        return (fds[1].revents & POLLIN) == 0;
    }

    void serve() {
        while (waitReadable(listener_)) {
            const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                handle(client);
                close(client);
            }
        }
    }

    void handle(int client) {
        const std::optional<std::string> request = readRequest(client);
        if (!request) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            requests_.push_back(*request);
        }
        switch (answer_.kind) {
            case CaptureAnswer::Kind::Respond:
                respond(client);
                break;
            case CaptureAnswer::Kind::Stall:
                // Until the client gives up and closes, or the server stops.
                while (waitReadable(client)) {
                    char piece[256];
                    if (recv(client, piece, sizeof piece, 0) <= 0) {
                        return;
                    }
                }
                break;
            case CaptureAnswer::Kind::Drop:
                break;
        }
    }

    // The whole request: headers up to the empty line, then Content-Length bytes of body.
    std::optional<std::string> readRequest(int client) const {
        std::string request;
        size_t wanted = std::string::npos;
        while (request.size() < wanted) {
            if (!waitReadable(client)) {
                return std::nullopt;
            }
            char piece[65536];
            const ssize_t n = recv(client, piece, sizeof piece, 0);
            if (n <= 0) {
                return request.empty() ? std::nullopt : std::optional(request);
            }
            request.append(piece, static_cast<size_t>(n));
            if (static_cast<unsigned char>(request[0]) == kTlsHandshake) {
                return request;  // not HTTP: answered at once, as a plain server would
            }
            const size_t headersEnd = request.find("\r\n\r\n");
            if (wanted == std::string::npos && headersEnd != std::string::npos) {
                wanted = headersEnd + 4 + ContentLength(request.substr(0, headersEnd));
            }
        }
        return request;
    }

    static constexpr unsigned char kTlsHandshake = 0x16;

    static size_t ContentLength(const std::string& headers) {
        const std::string lower = ToLowerAscii(headers);
        const size_t at = lower.find("\r\ncontent-length:");
        if (at == std::string::npos) {
            return 0;
        }
        const size_t start = lower.find_first_not_of(' ', at + 17);
        const size_t end = lower.find("\r\n", start);
        return DecimalNumber<size_t>(lower.substr(start, end - start)).value_or(0);
    }

    void respond(int client) const {
        const std::string response = "HTTP/1.1 " + std::to_string(answer_.status) + " " +
                                     answer_.reason + "\r\n" + answer_.headers +
                                     "Content-Length: " + std::to_string(answer_.body.size()) +
                                     "\r\nConnection: close\r\n\r\n" + answer_.body;
        (void)!send(client, response.data(), response.size(), MSG_NOSIGNAL);
    }

    CaptureAnswer answer_;
    int stop_ = -1;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
};

}  // namespace tx::test

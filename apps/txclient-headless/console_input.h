#pragma once

#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/linux/unique_fd.h"

namespace tx {

// Reads the lines typed on standard input on a thread of its own and hands each to `onLine`.
// The end of the input ends the reading, nothing else. The thread is woken and joined when the
// object goes.
class ConsoleInput {
  public:
    explicit ConsoleInput(std::function<void(const std::string& line)> onLine, int fd = 0);
    ~ConsoleInput();
    ConsoleInput(const ConsoleInput&) = delete;
    ConsoleInput& operator=(const ConsoleInput&) = delete;

  private:
    void run();
    // Hands every whole line of `pending_` over.
    void deliverLines();

    std::function<void(const std::string&)> onLine_;
    int fd_;
    UniqueFd wake_;
    std::string pending_;
    std::thread thread_;
};

// One line from `fd` without its line end (and a CR before it), read a byte at a time so that
// what follows stays unread for the console; nothing at the end of the input before any byte.
std::optional<std::string> ReadOneLine(int fd);

}  // namespace tx

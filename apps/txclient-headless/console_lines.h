#pragma once

#include <mutex>
#include <ostream>
#include <string>

namespace tx {

// The console the headless client talks on: whole lines, from any thread.
class ConsoleLines {
  public:
    explicit ConsoleLines(std::ostream& out) : out_(out) {}

    void say(const std::string& line) {
        std::lock_guard lock(mutex_);
        out_ << line << '\n';
        out_.flush();
    }

  private:
    std::mutex mutex_;
    std::ostream& out_;
};

}  // namespace tx

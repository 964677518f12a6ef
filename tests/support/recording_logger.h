#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "foundation/logger.h"

namespace tx::test {

// Keeps every line as "<kind>|<function>|<message>" for tests to inspect.
class RecordingLogger final : public Logger {
  public:
    void main(std::string_view function, std::string_view message) override {
        add("main", function, message);
    }
    void trace(std::string_view function, std::string_view message, TraceFile) override {
        add("trace", function, message);
    }
    void debugTrace(std::string_view function, std::string_view message, TraceFile) override {
        add("debug", function, message);
    }

    std::vector<std::string> lines() const {
        std::lock_guard lock(mutex_);
        return lines_;
    }
    bool contains(const std::string& needle) const {
        for (const std::string& line : lines()) {
            if (line.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

  private:
    void add(const char* kind, std::string_view function, std::string_view message) {
        std::lock_guard lock(mutex_);
        lines_.push_back(std::string(kind) + "|" + std::string(function) + "|" +
                         std::string(message));
    }
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};

}  // namespace tx::test

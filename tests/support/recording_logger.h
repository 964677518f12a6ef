#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/logger.h"

namespace tx::test {

// Keeps every line it is given, from any thread, for tests to inspect.
class RecordingLogger final : public Logger {
  public:
    struct Entry {
        std::string kind;  // "main", "trace" or "debug"
        std::string function;
        std::string message;
        TraceFile file = TraceFile::ScreenRecord;  // where a trace or debug line goes
    };

    void main(std::string_view function, std::string_view message) override {
        add("main", function, message, TraceFile::ScreenRecord);
    }
    void trace(std::string_view function, std::string_view message, TraceFile file) override {
        add("trace", function, message, file);
    }
    void debugTrace(std::string_view function, std::string_view message, TraceFile file) override {
        add("debug", function, message, file);
    }

    std::vector<Entry> entries() const {
        std::lock_guard lock(mutex_);
        return entries_;
    }
    // The trace lines alone.
    std::vector<Entry> traces() const {
        std::vector<Entry> found;
        for (Entry& entry : entries()) {
            if (entry.kind == "trace") {
                found.push_back(std::move(entry));
            }
        }
        return found;
    }
    // Every line as "<kind>|<function>|<message>".
    std::vector<std::string> lines() const {
        std::vector<std::string> joined;
        for (const Entry& entry : entries()) {
            joined.push_back(entry.kind + "|" + entry.function + "|" + entry.message);
        }
        return joined;
    }
    // True when a line holds `needle`.
    bool contains(const std::string& needle) const {
        for (const std::string& line : lines()) {
            if (line.find(needle) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    // How many lines are exactly `line`.
    size_t timesLogged(const std::string& line) const {
        size_t times = 0;
        for (const std::string& each : lines()) {
            times += each == line ? 1 : 0;
        }
        return times;
    }

  private:
    void add(const char* kind, std::string_view function, std::string_view message,
             TraceFile file) {
        std::lock_guard lock(mutex_);
        entries_.push_back({kind, std::string(function), std::string(message), file});
    }
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

}  // namespace tx::test

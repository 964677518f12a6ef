#pragma once

#include <string_view>

#include "foundation/logger.h"

namespace tx {

// A logger for what runs before the logs are open (the server clock of the start-up): its lines
// are dropped until open() names the logs, then go there.
class LateLogger final : public Logger {
  public:
    void open(Logger& logs) { logs_ = &logs; }
    void main(std::string_view function, std::string_view message) override {
        if (logs_ != nullptr) {
            logs_->main(function, message);
        }
    }
    void trace(std::string_view function, std::string_view message, TraceFile file) override {
        if (logs_ != nullptr) {
            logs_->trace(function, message, file);
        }
    }
    void debugTrace(std::string_view function, std::string_view message, TraceFile file) override {
        if (logs_ != nullptr) {
            logs_->debugTrace(function, message, file);
        }
    }

  private:
    Logger* logs_ = nullptr;
};

}  // namespace tx

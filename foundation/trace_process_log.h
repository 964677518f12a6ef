#pragma once

#include <string_view>

#include "foundation/logger.h"
#include "platform/process_log.h"

namespace tx {

// The process runner's lines in the client's screen-record trace and its debug trace.
class TraceProcessLog final : public ProcessLog {
  public:
    explicit TraceProcessLog(Logger& log) : log_(log) {}

    void trace(std::string_view function, std::string_view message) override {
        log_.trace(function, message);
    }
    void debugTrace(std::string_view function, std::string_view message) override {
        log_.debugTrace(function, message);
    }

  private:
    Logger& log_;
};

}  // namespace tx

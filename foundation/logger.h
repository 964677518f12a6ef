#pragma once

#include <string_view>

namespace tx {

// Which monthly trace a trace line goes to.
enum class TraceFile { ScreenRecord = 1, Upload = 2 };

// The three log calls every part of the client logs through. `function` names the routine that
// logs, as free text ("ReadServerInfo", "[CTray]", "OnTimer(ID_TIMER_POST_SCREENSHOT)").
class Logger {
  public:
    virtual ~Logger() = default;
    // The daily main log; written only while the main log switch is on.
    virtual void main(std::string_view function, std::string_view message) = 0;
    // The monthly trace; always written.
    virtual void trace(std::string_view function, std::string_view message,
                       TraceFile file = TraceFile::ScreenRecord) = 0;
    // As trace, but only while the service has the session in debug mode.
    virtual void debugTrace(std::string_view function, std::string_view message,
                            TraceFile file = TraceFile::ScreenRecord) = 0;
};

// Discards every line; for code paths and tests that log nothing.
class NullLogger final : public Logger {
  public:
    void main(std::string_view, std::string_view) override {}
    void trace(std::string_view, std::string_view, TraceFile) override {}
    void debugTrace(std::string_view, std::string_view, TraceFile) override {}
};

}  // namespace tx

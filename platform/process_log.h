#pragma once

#include <string_view>

namespace tx {

// Where the process runner tells what it does. `function` names the routine that reports
// ("[ExecuteCommand]", "SafeTerminateProcess").
class ProcessLog {
  public:
    virtual ~ProcessLog() = default;
    // Lines that are always kept.
    virtual void trace(std::string_view function, std::string_view message) = 0;
    // Lines that matter only while a session is being debugged.
    virtual void debugTrace(std::string_view function, std::string_view message) = 0;
};

}  // namespace tx

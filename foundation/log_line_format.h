#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace tx {

// The text of one log line, without its line end. Times are broken down in the machine's time
// zone.

// "MM/DD/YYYY hh:mm:ssAM" with a 12-hour clock, e.g. "09/20/2026 03:04:05PM"; midnight is 12 AM.
std::string LogTimeText(const std::tm& localTime);

// "[time][process id][login name][function]message".
std::string MainLogLine(const std::tm& localTime, std::string_view processId,
                        std::string_view loginName, std::string_view function,
                        std::string_view message);

// The server time stamp of a trace line: its time of day and its seconds.
struct ServerTimeStamp {
    std::string clockText;
    int64_t seconds = 0;
};

// "[time] [process id] [server clock text : server seconds] [function]message".
std::string TraceLine(const std::tm& localTime, std::string_view processId,
                      const ServerTimeStamp& serverTime, std::string_view function,
                      std::string_view message);

}  // namespace tx

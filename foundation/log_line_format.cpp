#include "foundation/log_line_format.h"

#include <cstdio>

namespace tx {

namespace {

std::string Bracketed(std::string_view text) {
    std::string result;
    result.reserve(text.size() + 2);
    result.append("[").append(text).append("]");
    return result;
}

}  // namespace

// Built by hand rather than with strftime so that "AM"/"PM" does not follow the process locale.
std::string LogTimeText(const std::tm& localTime) {
    const int hour12 = localTime.tm_hour % 12 == 0 ? 12 : localTime.tm_hour % 12;
    const char* half = localTime.tm_hour < 12 ? "AM" : "PM";
    char text[96];
    std::snprintf(text, sizeof text, "%02d/%02d/%d %02d:%02d:%02d%s", localTime.tm_mon + 1,
                  localTime.tm_mday, localTime.tm_year + 1900, hour12, localTime.tm_min,
                  localTime.tm_sec, half);
    return text;
}

std::string MainLogLine(const std::tm& localTime, std::string_view processId,
                        std::string_view loginName, std::string_view function,
                        std::string_view message) {
    std::string line = Bracketed(LogTimeText(localTime));
    line.append(Bracketed(processId)).append(Bracketed(loginName)).append(Bracketed(function));
    line.append(message);
    return line;
}

std::string TraceLine(const std::tm& localTime, std::string_view processId,
                      const ServerTimeStamp& serverTime, std::string_view function,
                      std::string_view message) {
    std::string line = Bracketed(LogTimeText(localTime));
    line.append(" ").append(Bracketed(processId)).append(" ");
    line.append(Bracketed(serverTime.clockText + " : " + std::to_string(serverTime.seconds)));
    line.append(" ").append(Bracketed(function)).append(message);
    return line;
}

}  // namespace tx

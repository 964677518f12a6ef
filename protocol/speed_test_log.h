#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "foundation/logger.h"

namespace tx {

// The speed of one completion line of the download tool's log ("... (1.50 MB/s) - ... saved
// [...]"): the text between the first "(" and the first ")" is a number, a blank and a unit;
// "MB/s" counts 8000000 bits per second, "KB/s" 8000, "B/s" 8, any other unit 1. Nothing when
// the line has no such brackets.
struct SpeedLine {
    std::string bracketed;
    std::string number;
    std::string unit;
    int64_t bitsPerSecond = 0;
};
bool ParseSpeedLine(std::string_view line, SpeedLine& speed);

// The download speed in bits per second that the log file at `path` reports: that of its last
// line holding "saved" anywhere but at its very start; 0 when there is none or the file cannot
// be read. Lines are read in pieces of at most 1023 bytes.
int64_t ParseNetworkSpeedFile(const std::string& path, Logger& log);

}  // namespace tx

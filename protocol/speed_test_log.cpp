#include "protocol/speed_test_log.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace tx {
namespace {

constexpr size_t kLinePiece = 1023;
constexpr std::string_view kSaved = "saved";

// The lines of `text` without their "\n"; a last line needs no line end.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
    return lines;
}

int64_t UnitFactor(std::string_view unit) {
    if (unit == "MB/s") {
        return 8000000;
    }
    if (unit == "KB/s") {
        return 8000;
    }
    if (unit == "B/s") {
        return 8;
    }
    return 1;
}

// The leading decimal number of `text` in single precision; 0 when it does not start with one.
float LeadingNumber(std::string_view text) {
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// `bits` cut to an integer; a value no 64-bit integer holds (or not a number) gives 0.
int64_t TruncatedBits(float bits) {
    constexpr float kLimit = 9.0e18F;
    if (!std::isfinite(bits) || bits >= kLimit || bits <= -kLimit) {
        return 0;
    }
    return static_cast<int64_t>(bits);
}

// Whether `line` is a completion line, logging every line that mentions "saved".
bool IsCompletionLine(std::string_view line, Logger& log) {
    const size_t saved = line.find(kSaved);
    if (saved == std::string_view::npos) {
        return false;
    }
    log.debugTrace("ParseNetworkSpeedFile (ExtractLine", line);
    return saved != 0;
}

}  // namespace

bool ParseSpeedLine(std::string_view line, SpeedLine& speed) {
    const size_t open = line.find('(');
    const size_t close = line.find(')');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
        return false;
    }
    speed.bracketed = std::string(line.substr(open + 1, close - open - 1));
    const size_t blank = speed.bracketed.find(' ');
    speed.number = speed.bracketed.substr(0, blank);
    speed.unit = blank == std::string::npos ? std::string() : speed.bracketed.substr(blank + 1);
    const float bits = LeadingNumber(speed.number) * static_cast<float>(UnitFactor(speed.unit));
    speed.bitsPerSecond = TruncatedBits(bits);
    return true;
}

int64_t ParseNetworkSpeedFile(const std::string& path, Logger& log) {
    const Result<std::string> content = SystemFileIo().readFile(path);
    if (!content) {
        log.debugTrace("ParseNetworkSpeedFile", "Cannot open file " + path);
        return 0;
    }
    int64_t bitsPerSecond = 0;
    for (const std::string_view line : Lines(*content)) {
        for (size_t start = 0; start == 0 || start < line.size(); start += kLinePiece) {
            const std::string_view piece = std::string_view(line).substr(start, kLinePiece);
            SpeedLine speed;
            if (!IsCompletionLine(piece, log) || !ParseSpeedLine(piece, speed)) {
                continue;
            }
            bitsPerSecond = speed.bitsPerSecond;
            log.debugTrace("ParseNetworkSpeedFile (Found Speed)",
                           speed.bracketed + " " + speed.number + " " + speed.unit + " " +
                               std::to_string(speed.bitsPerSecond));
        }
    }
    return bitsPerSecond;
}

}  // namespace tx

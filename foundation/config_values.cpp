#include "foundation/config_values.h"

#include <algorithm>
#include <limits>

#include "foundation/ascii_text.h"

namespace tx {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Decimal conversion as the C library does it, saturating instead of overflowing.
int64_t LeadingDecimal(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr int64_t kLimit = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (value > (kLimit - digit) / 10) {
            return negative ? std::numeric_limits<int64_t>::min() : kLimit;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

}  // namespace

bool ParseYesNo(std::string_view text, bool fallback) {
    if (text.empty()) {
        return fallback;
    }
    for (std::string_view yes : {"1", "yes", "on", "true"}) {
        if (EqualsIgnoringCase(text, yes)) {
            return true;
        }
    }
    return false;
}

int ParseNumber(std::string_view text, int fallback) {
    if (text.empty()) {
        return fallback;
    }
    const int64_t value = LeadingDecimal(text);
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

int64_t ParseNumber64(std::string_view text, int64_t fallback) {
    return text.empty() ? fallback : LeadingDecimal(text);
}

std::string YesNoText(bool value) {
    return value ? "1" : "0";
}

std::string NumberText(int64_t value) {
    return std::to_string(value);
}

}  // namespace tx

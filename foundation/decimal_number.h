#pragma once

#include <charconv>
#include <optional>
#include <string_view>

namespace tx {

// The whole of `text` as a decimal number (or, for a floating-point T, any number form of
// std::from_chars); none when it is empty, holds anything else or is out of range.
template <class T>
std::optional<T> DecimalNumber(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [pointer, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || pointer != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace tx

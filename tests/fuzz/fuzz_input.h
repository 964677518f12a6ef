#pragma once

// The fuzzer's bytes cut into the several values a parser takes: each value ends at a NUL byte
// (the last one at the end of the input). Seeds write their values the same way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tx::fuzz {

class FuzzInput {
  public:
    FuzzInput(const uint8_t* data, size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    // The next value; empty once the input is used up.
    std::string next() {
        const size_t end = rest_.find('\0');
        std::string value(rest_.substr(0, end));
        rest_ = end == std::string_view::npos ? std::string_view() : rest_.substr(end + 1);
        return value;
    }

    // What is left, whole.
    std::string_view rest() const { return rest_; }

    // Every value that is left.
    std::vector<std::string> all() {
        std::vector<std::string> values;
        while (!rest_.empty()) {
            values.push_back(next());
        }
        return values;
    }

  private:
    std::string_view rest_;
};

inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace tx::fuzz

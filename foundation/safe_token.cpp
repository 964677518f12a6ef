#include "foundation/safe_token.h"

namespace tx {
namespace {

constexpr std::size_t kLongestToken = 128;

bool IsTokenCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

}  // namespace

bool IsSafeToken(std::string_view value) {
    if (value.empty() || value.size() > kLongestToken || value == "." || value == "..") {
        return false;
    }
    for (const char c : value) {
        if (!IsTokenCharacter(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace tx

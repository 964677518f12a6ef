#include "foundation/base64.h"

#include <cstdint>
#include <optional>

namespace tx {
namespace {

std::optional<uint32_t> SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') {
        return static_cast<uint32_t>(c - 'A');
    }
    if (c >= 'a' && c <= 'z') {
        return static_cast<uint32_t>(c - 'a' + 26);
    }
    if (c >= '0' && c <= '9') {
        return static_cast<uint32_t>(c - '0' + 52);
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return std::nullopt;
}

}  // namespace

// The text needs no narrowing first: every non-ASCII character is outside the alphabet and is
// skipped either way.
std::string Base64Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    uint32_t pending = 0;
    int pendingBits = 0;
    for (const char c : text) {
        if (c == '=' || c == '\0') {
            break;
        }
        const std::optional<uint32_t> sextet = SextetOf(c);
        if (!sextet) {
            continue;
        }
        pending = (pending << 6 | *sextet) & 0xFFFF;
        pendingBits += 6;
        if (pendingBits >= 8) {
            pendingBits -= 8;
            out.push_back(static_cast<char>((pending >> pendingBits) & 0xFF));
        }
    }
    return out;
}

}  // namespace tx

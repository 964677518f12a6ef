#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Hexadecimal digits of bytes and back. Header only, so the small programs that link no
// foundation library (the storage uploader, the development service) share it too.

namespace tx {

enum class HexCase { Lower, Upper };

// The value of one hexadecimal digit of either case; none for any other character.
constexpr std::optional<uint8_t> HexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return static_cast<uint8_t>(digit - '0');
    }
    if (digit >= 'a' && digit <= 'f') {
        return static_cast<uint8_t>(digit - 'a' + 10);
    }
    if (digit >= 'A' && digit <= 'F') {
        return static_cast<uint8_t>(digit - 'A' + 10);
    }
    return std::nullopt;
}

// The byte two digits spell, high digit first; none when either is no hexadecimal digit.
constexpr std::optional<uint8_t> HexPairValue(char high, char low) {
    const std::optional<uint8_t> h = HexDigitValue(high);
    const std::optional<uint8_t> l = HexDigitValue(low);
    if (!h || !l) {
        return std::nullopt;
    }
    return static_cast<uint8_t>(*h << 4 | *l);
}

// Appends the two digits of `byte`, high digit first.
inline void AppendHexByte(std::string& out, uint8_t byte, HexCase letters) {
    const std::string_view digits =
        letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
    out.push_back(digits[byte >> 4]);
    out.push_back(digits[byte & 0x0F]);
}

// Two lower-case digits for every byte.
inline std::string LowerHex(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        AppendHexByte(out, static_cast<uint8_t>(byte), HexCase::Lower);
    }
    return out;
}

}  // namespace tx

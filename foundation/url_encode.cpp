#include "foundation/url_encode.h"

#include "foundation/hex.h"
#include "foundation/utf8_sequence.h"

namespace tx {
namespace {

constexpr std::string_view kUnsafeCharacters = "\"<>%\\^[]`+$,@:;/!#?=&-.()";

bool MustEscape(uint8_t value) {
    return value < 32 || value > 122 ||
           kUnsafeCharacters.find(static_cast<char>(value)) != std::string_view::npos;
}

void AppendEncoded(std::string& out, uint8_t value) {
    if (MustEscape(value)) {
        out.push_back('%');
        AppendHexByte(out, value, HexCase::Upper);
    } else if (value == ' ') {
        out.push_back('+');
    } else {
        out.push_back(static_cast<char>(value));
    }
}

}  // namespace

std::optional<uint8_t> PercentEscapeAt(std::string_view text, size_t pos) {
    if (pos + 2 >= text.size() || text[pos] != '%') {
        return std::nullopt;
    }
    return HexPairValue(text[pos + 1], text[pos + 2]);
}

std::string CURLEncode::UrlEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char next = DecodeUtf8At(text, pos);
        if (next.valid) {
            AppendEncoded(out, static_cast<uint8_t>(next.codePoint & 0xFF));
            pos += next.length;
        } else {
            AppendEncoded(out, static_cast<uint8_t>(text[pos]));
            ++pos;
        }
    }
    return out;
}

std::string CURLEncode::UrlEncodeBytes(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const char byte : bytes) {
        AppendEncoded(out, static_cast<uint8_t>(byte));
    }
    return out;
}

// Works on bytes: "%", "+" and hex digits are ASCII and never part of a multi-byte character,
// so copying the other bytes one by one copies whole characters.
std::string CURLEncode::UrlDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size(); ++pos) {
        if (const auto escaped = PercentEscapeAt(text, pos)) {
            AppendUtf8(out, *escaped);
            pos += 2;
        } else if (text[pos] == '+') {
            out.push_back(' ');
        } else {
            out.push_back(text[pos]);
        }
    }
    return out;
}

}  // namespace tx

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tx {

// One character read from UTF-8 text.
struct Utf8Char {
    char32_t codePoint = 0;
    // Bytes the character takes; for an ill-formed sequence, the bytes of its longest
    // well-formed start (at least one), so that reading can resume after them.
    size_t length = 1;
    bool valid = false;
};

// Reads the character that starts at `pos` (which must be inside `text`). Overlong forms,
// surrogates and values above U+10FFFF are ill-formed.
Utf8Char DecodeUtf8At(std::string_view text, size_t pos);

// Appends the UTF-8 form of `codePoint` (a Unicode scalar value).
void AppendUtf8(std::string& out, char32_t codePoint);

// `bytes` as well-formed UTF-8: each ill-formed sequence becomes one U+FFFD.
std::string ToValidUtf8(std::string_view bytes);

}  // namespace tx

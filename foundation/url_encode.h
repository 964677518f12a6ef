#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tx {

// Percent-encoding of request values and decoding of percent-encoded reply fields.
//
// Encoding works on 8-bit values. A value is written as "%" and two upper-case hex digits when it
// is below 32, above 122, or one of " < > % \ ^ [ ] ` + $ , @ : ; / ! # ? = & - . ( ); a space
// becomes "+"; letters, digits, "'", "*" and "_" are copied.
class CURLEncode {
  public:
    // Encodes the low 8 bits of each character of `text`. Meant for plain ASCII values (ids,
    // the build text); a byte that does not form a UTF-8 character counts as one value.
    static std::string UrlEncode(std::string_view text);

    // Encodes every byte of `bytes`; for free text, which is encoded from its UTF-8 bytes so
    // that a non-ASCII character becomes a run of escapes.
    static std::string UrlEncodeBytes(std::string_view bytes);

    // "%" and two hex digits (either case) become the character U+0000-U+00FF with that value,
    // "+" becomes a space, anything else (a lone "%" included) is copied. The decoded bytes
    // are not read as UTF-8: each becomes one character.
    static std::string UrlDecode(std::string_view text);
};

// The byte of the escape "%XX" (hex digits in either case) that starts at `pos`, if one does.
std::optional<uint8_t> PercentEscapeAt(std::string_view text, size_t pos);

}  // namespace tx

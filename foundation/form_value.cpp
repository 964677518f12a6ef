#include "foundation/form_value.h"

#include "foundation/url_encode.h"
#include "foundation/utf8_sequence.h"

namespace tx {
namespace {

// Builds a new text rather than replacing in place, which GCC 12 at -O2 warns about (-Wrestrict).
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    std::string result;
    result.reserve(text.size());
    size_t start = 0;
    for (size_t pos = text.find(from); pos != std::string_view::npos;
         pos = text.find(from, start)) {
        result.append(text.substr(start, pos - start)).append(to);
        start = pos + from.size();
    }
    result.append(text.substr(start));
    return result;
}

}  // namespace

// Narrowing the whole text first gives the same bytes as narrowing character by character:
// "%", "+" and hex digits are ASCII, which every supported code page keeps as it is, and a
// non-ASCII character never narrows to one of them.
std::string DecodeFormValue(std::string_view text, const TextCodec& codec) {
    return DecodeFormValueBytes(codec.narrow(text));
}

std::string DecodeFormValueBytes(std::string_view narrowText) {
    std::string bytes;
    bytes.reserve(narrowText.size());
    for (size_t pos = 0; pos < narrowText.size(); ++pos) {
        if (const auto escaped = PercentEscapeAt(narrowText, pos)) {
            bytes.push_back(static_cast<char>(*escaped));
            pos += 2;
        } else if (narrowText[pos] == '+') {
            bytes.push_back(' ');
        } else {
            bytes.push_back(narrowText[pos]);
        }
    }
    return ToValidUtf8(bytes);
}

std::string UnescapeListField(std::string_view text) {
    return ReplaceAll(ReplaceAll(text, "[semi]", ";"), "[colon]", ":");
}

}  // namespace tx

#include "foundation/case_fold.h"

#include <utf8proc.h>

#include <array>

#include "foundation/utf8_sequence.h"

namespace tx {
namespace {

// The full case folding of one character is at most three characters.
constexpr size_t kMostFoldedCharacters = 3;

void AppendFolded(std::string& out, char32_t codePoint) {
    std::array<utf8proc_int32_t, kMostFoldedCharacters> folded{};
    int boundClass = 0;
    const utf8proc_ssize_t count = utf8proc_decompose_char(
        static_cast<utf8proc_int32_t>(codePoint), folded.data(),
        static_cast<utf8proc_ssize_t>(folded.size()), UTF8PROC_CASEFOLD, &boundClass);
    if (count < 0 || static_cast<size_t>(count) > folded.size()) {
        AppendUtf8(out, codePoint);
        return;
    }
    for (utf8proc_ssize_t i = 0; i < count; ++i) {
        AppendUtf8(out, static_cast<char32_t>(folded[static_cast<size_t>(i)]));
    }
}

}  // namespace

std::string CaseFolded(std::string_view text) {
    std::string folded;
    folded.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const Utf8Char character = DecodeUtf8At(text, pos);
        if (character.valid) {
            AppendFolded(folded, character.codePoint);
        } else {
            folded.append(text.substr(pos, character.length));
        }
        pos += character.length;
    }
    return folded;
}

}  // namespace tx

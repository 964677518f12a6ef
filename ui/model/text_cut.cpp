#include "ui/model/text_cut.h"

#include "foundation/utf8_sequence.h"

namespace tx {

std::string CutWithEllipsis(std::string_view text, size_t maxChars) {
    size_t pos = 0;
    for (size_t chars = 0; chars < maxChars && pos < text.size(); ++chars) {
        pos += DecodeUtf8At(text, pos).length;
    }
    if (pos >= text.size()) {
        return std::string(text);
    }
    return std::string(text.substr(0, pos)) + "...";
}

std::string WithoutLineBreaks(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (c != '\r' && c != '\n') {
            kept += c;
        }
    }
    return kept;
}

std::string LineBreaksAsBlanks(std::string_view text) {
    std::string joined;
    joined.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
            continue;  // the LF that follows makes the blank
        }
        joined += (text[at] == '\r' || text[at] == '\n') ? ' ' : text[at];
    }
    return joined;
}

std::string FirstLetterUpper(std::string_view text) {
    std::string shown(text);
    if (!shown.empty() && shown[0] >= 'a' && shown[0] <= 'z') {
        shown[0] = static_cast<char>(shown[0] - 'a' + 'A');
    }
    return shown;
}

}  // namespace tx

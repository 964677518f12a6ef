#include "engine/title_filter.h"

#include <string>

#include "foundation/ascii_text.h"

namespace tx {

namespace {

std::string_view Trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\r\n";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

bool TitleMatchesFilter(std::string_view filter, std::string_view title) {
    std::string entries = ToLowerAscii(Trimmed(filter));
    if (entries.empty()) {
        return false;
    }
    if (entries.back() != ';') {
        entries.push_back(';');
    }
    const std::string lowerTitle = ToLowerAscii(title);
    size_t start = 0;
    for (size_t end = entries.find(';'); end != std::string::npos;
         start = end + 1, end = entries.find(';', start)) {
        if (lowerTitle.find(std::string_view(entries).substr(start, end - start)) !=
            std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace tx

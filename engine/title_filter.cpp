#include "engine/title_filter.h"

#include <string>

#include "foundation/ascii_text.h"
#include "foundation/case_fold.h"

namespace tx {

bool TitleMatchesFilter(std::string_view filter, std::string_view title) {
    std::string entries = CaseFolded(Trim(filter));
    if (entries.empty()) {
        return false;
    }
    if (entries.back() != ';') {
        entries.push_back(';');
    }
    const std::string foldedTitle = CaseFolded(title);
    size_t start = 0;
    for (size_t end = entries.find(';'); end != std::string::npos;
         start = end + 1, end = entries.find(';', start)) {
        if (foldedTitle.find(std::string_view(entries).substr(start, end - start)) !=
            std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace tx

#pragma once

#include <string_view>

namespace tx {

// Whether a window title matches a filter text of the service (the screen filter or the
// application name filter): the trimmed text is split at ";" after a final ";" is added, and the
// title matches when, both case folded (any script, not only ASCII), it contains any entry. An
// empty entry between two ";" is kept and matches every title; an empty or blank filter matches
// none.
bool TitleMatchesFilter(std::string_view filter, std::string_view title);

}  // namespace tx

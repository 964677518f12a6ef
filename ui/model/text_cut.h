#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tx {

// The first `maxChars` characters (not bytes) of UTF-8 `text` followed by "..." when it is
// longer; `text` itself otherwise.
std::string CutWithEllipsis(std::string_view text, size_t maxChars);

// `text` with every CR and LF removed.
std::string WithoutLineBreaks(std::string_view text);

// `text` with every CR LF, CR and LF turned into one blank.
std::string LineBreaksAsBlanks(std::string_view text);

// `text` with its first letter in upper case (ASCII), the rest as it is.
std::string FirstLetterUpper(std::string_view text);

}  // namespace tx

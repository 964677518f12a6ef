#pragma once

#include <string>
#include <string_view>

namespace tx {

// ASCII-only text helpers; other bytes are compared and kept as they are.

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool StartsWith(std::string_view text, std::string_view prefix);
std::string ToLowerAscii(std::string_view text);
// Without leading and trailing blanks (space, tab, CR, LF).
std::string_view Trim(std::string_view text);

}  // namespace tx

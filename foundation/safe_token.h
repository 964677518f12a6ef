#pragma once

#include <string_view>

namespace tx {

// Whether a value from a reply may go into a file name or onto a command line: 1 to 128
// characters of letters, digits, "_", "-" and ".", and not a path step ("." or "..").
bool IsSafeToken(std::string_view value);

}  // namespace tx

#pragma once

#include <string>
#include <string_view>

namespace tx {

// Decodes Base64 (the RFC 4648 alphabet A-Z, a-z, 0-9, "+", "/") leniently: white space and any
// other character outside the alphabet are skipped, decoding stops at the first "=" (or a zero
// character), and a trailing group too short to fill a byte is dropped. Never fails.
// Returns the decoded bytes.
std::string Base64Decode(std::string_view text);

}  // namespace tx

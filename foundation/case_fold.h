#pragma once

#include <string>
#include <string_view>

namespace tx {

// The UTF-8 `text` under full Unicode case folding (the case-insensitive form of text, without
// language rules: "ß" and "SS" both become "ss", "Σ", "σ" and "ς" all become "σ"). Ill-formed
// bytes are kept as they are.
std::string CaseFolded(std::string_view text);

}  // namespace tx

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tx {

// How stored configuration text becomes yes/no values and numbers, and back.

// Yes for "1", "yes", "on" or "true" in any case; other non-empty text is no; empty gives
// `fallback`.
bool ParseYesNo(std::string_view text, bool fallback);

// The leading decimal digits (after blanks and an optional sign), 0 when there are none; empty
// gives `fallback`. Values beyond the 32-bit range are clamped to it.
int ParseNumber(std::string_view text, int fallback);

// The same for 64-bit values such as times.
int64_t ParseNumber64(std::string_view text, int64_t fallback);

std::string YesNoText(bool value);
std::string NumberText(int64_t value);

}  // namespace tx

#pragma once

#include <string>
#include <string_view>

namespace tx::dev {

// UTF-8 text as the client narrows it for digests: Windows-1252 bytes, a character without a
// mapping (or a broken sequence) becoming "?".
std::string NarrowText(std::string_view utf8);

}  // namespace tx::dev

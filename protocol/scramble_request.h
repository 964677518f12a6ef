#pragma once

#include <string>
#include <string_view>

namespace tx {

// The last stage before a body is sent: clears `output` and copies `request` into it unchanged.
// Returns `output`.
const std::string& ScrambleRequest(std::string_view request, std::string& output);

}  // namespace tx

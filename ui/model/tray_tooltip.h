#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tx {

// The longest tooltip the tray icon shows, in characters.
inline constexpr size_t kTrayTooltipMaxChars = 127;
// User names longer than this are cut in the tooltip.
inline constexpr size_t kTrayTooltipUserChars = 12;

// "<product> V<version>\r\nUser: <user>\r\nStatus: active|suspended", the user name cut to its
// first 12 characters and "..." when longer, the whole text cut to 127 characters.
std::string TrayTooltip(std::string_view productName, std::string_view userName, bool suspended);

}  // namespace tx

#pragma once

#include <string>
#include <string_view>

namespace tx::dev {

// `text` for HTML and XML content and attribute values: "&", "<", ">" and '"' as entities.
std::string EscapeMarkup(std::string_view text);

}  // namespace tx::dev

#pragma once

#include <string>
#include <string_view>

namespace tx {

// The content type of a file from its first bytes, by the image type pattern matching of the
// WHATWG MIME sniffing standard: "image/x-icon" (icon and cursor), "image/bmp", "image/gif",
// "image/webp", "image/png" and "image/jpeg". Anything else is "application/octet-stream" when
// its first 512 bytes hold a binary data byte (the standard's rule for unknown types), else
// "text/plain".
std::string SniffContentType(std::string_view head);

}  // namespace tx

#pragma once

#include <string>
#include <string_view>

namespace tx {

// The byte-list form of `text`: each of its UTF-8 bytes and a terminating zero byte as "0x%02X",
// with no separator. "" gives "0x00", "ab" gives "0x610x620x00".
std::string ByteList(std::string_view text);

}  // namespace tx

#pragma once

#include <string>
#include <string_view>

namespace tx::dev {

// The storage key as a storage credentials reply carries it in `bucketKey`: encoded so that the
// client's decoding for `style` gives `plainKey` back.
//   "1": neighbours swapped pair by pair, reversed, three filler characters in front
//   "2": each byte XORed with `myTime` (repeated), then Base64
//   "3": as "2" with `userId` + `myTime`
//   anything else: the key as it is
std::string EncodeStorageKey(std::string_view style, std::string_view plainKey,
                             std::string_view userId, std::string_view myTime);

}  // namespace tx::dev

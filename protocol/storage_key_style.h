#pragma once

#include <string>
#include <string_view>

namespace tx {

// Undoes the `style` in which the storage credentials reply hands out the storage key:
//   "1"  a value of at most 2 characters gives the empty text; otherwise the first 3 characters
//        are dropped, the rest is reversed and then each pair of neighbours is swapped (a last
//        odd character stays);
//   "2"  Base64-decoded, then each byte XORed with the byte of `myTime` at the same position
//        modulo its length;
//   "3"  as "2" with the key `userId` + `myTime`;
//   anything else: the value as it is.
// `myTime` is the `mytime` text of the request that fetched the key. The key is ASCII; it is
// handled byte by byte.
std::string DecodeStorageKey(std::string_view style, std::string_view bucketKey,
                             std::string_view userId, std::string_view myTime);

}  // namespace tx

// The storage key of a reply, decoded by the reply's `style`.

#include <cstddef>
#include <cstdint>

#include "protocol/storage_key_style.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tx::fuzz::FuzzInput input(data, size);
    const std::string style = input.next();
    const std::string bucketKey = input.next();
    const std::string userId = input.next();
    const std::string myTime = input.next();
    (void)tx::DecodeStorageKey(style, bucketKey, userId, myTime);
    return 0;
}

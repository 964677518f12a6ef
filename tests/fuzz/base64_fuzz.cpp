// Base64 text from replies.

#include <cstddef>
#include <cstdint>

#include "foundation/base64.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)tx::Base64Decode(tx::fuzz::AsText(data, size));
    return 0;
}

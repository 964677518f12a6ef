// Remembered passwords in the two scrambled forms older versions left in "config.xml".

#include <cstddef>
#include <cstdint>

#include "foundation/password_forms.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view stored = tx::fuzz::AsText(data, size);
    (void)tx::DecodeLegacyPassword(stored);
    (void)tx::DecodeCurrentPassword(stored);
    return 0;
}

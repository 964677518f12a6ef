// Percent-decoding of reply values, and the encoder's round trip over ASCII text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "foundation/url_encode.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = tx::fuzz::AsText(data, size);
    (void)tx::CURLEncode::UrlDecode(text);
    for (size_t pos = 0; pos < text.size() && pos < 8; ++pos) {
        (void)tx::PercentEscapeAt(text, pos);
    }
    // Decoding gives each byte back as a character: ASCII text must come back as it was.
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii && tx::CURLEncode::UrlDecode(tx::CURLEncode::UrlEncodeBytes(text)) != text) {
        std::abort();
    }
    return 0;
}

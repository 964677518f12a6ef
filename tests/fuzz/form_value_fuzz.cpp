// Form-encoded values of replies and lists: decoded through the code page and as bytes.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/form_value.h"
#include "platform/text_codec.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<tx::TextCodec> codec = std::move(tx::MakeTextCodec().value());
    const std::string_view text = tx::fuzz::AsText(data, size);
    (void)tx::DecodeFormValue(text, *codec);
    (void)tx::DecodeFormValueBytes(text);
    (void)tx::UnescapeListField(text);
    return 0;
}

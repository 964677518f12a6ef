// The login reply's session options, with today's date taken from the reply's own server time
// as a server clock that starts at that time gives it.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/config_values.h"
#include "protocol/reply_fields.h"
#include "protocol/session_options.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<tx::TextCodec> codec = std::move(tx::MakeTextCodec().value());
    const std::string_view reply = tx::fuzz::AsText(data, size);
    const int64_t serverNow = tx::ParseNumber64(tx::FindField(reply, "servertime"), 0);
    tx::SessionOptions options;
    tx::ReadSessionOptions(reply, *codec, serverNow, options);
    // A second login keeps some values of the first.
    tx::ReadSessionOptions(reply, *codec, serverNow, options);
    return 0;
}

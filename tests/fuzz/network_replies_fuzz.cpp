// Text from the network outside the service's fields: a reply body decoded by its Content-Type,
// and the speed line wget writes after a download.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "protocol/speed_test_log.h"
#include "protocol/winhttp_transport.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<tx::TextCodec> codec = std::move(tx::MakeTextCodec().value());
    tx::fuzz::FuzzInput input(data, size);
    const std::string contentType = input.next();
    const std::string_view body = input.rest();
    (void)tx::DecodeResponseBody(body, contentType, *codec);
    tx::SpeedLine speed;
    (void)tx::ParseSpeedLine(body, speed);
    return 0;
}

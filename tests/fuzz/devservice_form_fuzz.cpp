// The development service's form bodies: pairs, decoding, byte lists, the signing texts of each
// action and the fault and reply amendment forms of its control page.

#include <cstddef>
#include <cstdint>
#include <string>

#include "devservice/fault_injector.h"
#include "devservice/form_body.h"
#include "devservice/form_codec.h"
#include "devservice/reply_amendment.h"
#include "devservice/request_signing.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    (void)tx::dev::PercentDecode(text);
    (void)tx::dev::FormDecode(text);
    (void)tx::dev::DecodeByteList(text);
    const tx::dev::FormBody body(text);
    const std::string action = body.value("action");
    (void)body.rawValue("auth");
    (void)tx::dev::SigningTextFor(action, body);
    (void)tx::dev::CarriesMyTime(action);
    (void)tx::dev::AuthMatches(body.value("auth"), text, "signing-key");
    (void)tx::dev::ParseFaultRule(body);
    (void)tx::dev::ParseReplyAmendment(body);
    return 0;
}

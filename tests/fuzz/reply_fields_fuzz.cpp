// Service replies: the field lookup and the values the client takes from them as they are.

#include <cstddef>
#include <cstdint>

#include "foundation/safe_token.h"
#include "protocol/reply_fields.h"
#include "protocol/session_values.h"
#include "protocol/upgrade_check.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tx::fuzz::FuzzInput input(data, size);
    const std::string name = input.next();
    const std::string_view reply = input.rest();
    const tx::ReplyFieldMap fields = tx::ParseFields(reply);
    (void)tx::MapField(fields, name);
    (void)tx::LookUpField(reply, name);
    for (const char* known : {"statuscode", "token", "sessionkey", "servertime", "upgrade_url"}) {
        const std::string value = tx::FindField(reply, known);
        (void)tx::IsSafeToken(value);
        (void)tx::IsBrowserAddress(value);
    }
    (void)tx::SessionTagOf(tx::SessionKeyFromField(tx::FindField(reply, "sessionkey")));
    return 0;
}

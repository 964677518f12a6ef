// The development service's checks of signed storage requests: Signature V4 headers and the
// values of a pre-signed PUT address.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "devservice/presigned_address.h"
#include "devservice/signature_v4.h"
#include "tests/fuzz/fuzz_input.h"

namespace {
// The published Signature V4 example's key pair and time, which the seeds are signed with.
constexpr std::int64_t kNow = 1369353600;
constexpr const char* kSecret = "wJalrXUtnFEMI/K7MDENG/bPxRfiCYEXAMPLEKEY";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tx::fuzz::FuzzInput input(data, size);
    tx::dev::SignedRequest request;
    request.method = input.next();
    request.target = input.next();
    const std::string body = input.next();
    request.body = body;
    // Then header names and values in turn.
    const std::vector<std::string> rest = input.all();
    for (size_t i = 0; i + 1 < rest.size(); i += 2) {
        request.headers.emplace_back(rest[i], rest[i + 1]);
    }
    const tx::dev::StorageCredentials credentials{"AKIAIOSFODNN7EXAMPLE", kSecret};
    (void)tx::dev::VerifySignatureV4(request, credentials, kNow);
    (void)tx::dev::UriEncode(request.target, true);
    (void)tx::dev::CheckPresignedPut("bucket", request.target, request.method, body, kNow, kSecret);
    return 0;
}

// Request files of the request cache, as found on disk, and the checks made before sending one.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "queue/request_file_names.h"
#include "queue/request_integrity.h"
#include "queue/stored_request.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::unique_ptr<tx::TextCodec> codec = std::move(tx::MakeTextCodec().value());
    tx::fuzz::FuzzInput input(data, size);
    const std::string fileName = input.next();
    (void)tx::QueuedLogTimeOf(fileName, "77");
    const tx::Result<tx::StoredRequest> request = tx::ReadStoredRequest(input.rest());
    if (request) {
        (void)tx::SignatureTextOf(request.value());
        (void)tx::RequestIsIntact(request.value(), "cache-key", *codec);
    }
    return 0;
}

// Upload addresses from a reply: the form address the form upload splits, and the "Expires="
// of a pre-signed address.

#include <cstddef>
#include <cstdint>
#include <string>

#include "formupload/upload_address.h"
#include "foundation/logger.h"
#include "queue/put_url_expiry.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string address(reinterpret_cast<const char*>(data), size);
    (void)tx::SplitUploadAddress(address);
    (void)tx::PutUrlExpiry(address);
    tx::NullLogger log;
    (void)tx::isPutURLCloseToExpired(address, 1700000000, log);
    return 0;
}

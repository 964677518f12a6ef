// What the direct storage uploader reads from the storage service: response header lines (the
// ETag) and the error document of a refusal; and the content type it sniffs from image bytes.

#include <cstddef>
#include <cstdint>

#include "protocol/content_sniffing.h"
#include "protocol/s3_answer.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = tx::fuzz::AsText(data, size);
    (void)tx::EtagOfHeaderLine(text);
    (void)tx::S3RefusalText(403, text);
    (void)tx::S3RefusalText(301, text);
    (void)tx::SniffContentType(text);
    return 0;
}

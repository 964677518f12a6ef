// The development service's reading of a screen record request, and the input totals its
// logged-time page shows.

#include <cstddef>
#include <cstdint>
#include <string>

#include "devservice/form_body.h"
#include "devservice/input_totals.h"
#include "devservice/screen_record_request.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const tx::dev::FormBody body(std::string(reinterpret_cast<const char*>(data), size));
    const auto request = tx::dev::ParseScreenRecordRequest(body);
    if (request) {
        (void)tx::dev::ActivityDigestText(request->activities);
        (void)tx::dev::SumInputCounts(request->activities);
    }
    return 0;
}

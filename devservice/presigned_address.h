#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tx::dev {

// Pre-signed PUT addresses on the service's own storage endpoint:
//   <base>/storage/<bucket>/<key>?Expires=<seconds since 1970>&Signature=<hex>
// The signature is HMAC-SHA256, keyed with the storage secret key, of
//   "PUT\n/storage/<bucket>/<key>\n<expires>"
// with bucket and key as they are (the address carries them URI-encoded).

// The address of `key` in `bucket` on `base` ("https://127.0.0.1:PORT"; a final "/" is dropped),
// valid until `expires`.
std::string PresignedPutAddress(std::string_view base, std::string_view bucket,
                                std::string_view key, std::int64_t expires,
                                std::string_view secretKey);

// Why CheckPresignedPut refused a PUT: the code of the failed Status.
enum class PresignedFault {
    // No `Expires` number or no `Signature`.
    Unsigned = 1,
    BadSignature,
    Expired,
};

// Checks a PUT of `key` into `bucket` that carries the address's `expires` and `signature`
// values, at `now` (seconds since 1970). The refusal's code is a PresignedFault.
Status CheckPresignedPut(std::string_view bucket, std::string_view key, std::string_view expires,
                         std::string_view signature, std::int64_t now, std::string_view secretKey);

// The fault of a refusal of CheckPresignedPut.
inline PresignedFault PresignedFaultOf(const Status& refusal) {
    return static_cast<PresignedFault>(refusal.error().code);
}

}  // namespace tx::dev

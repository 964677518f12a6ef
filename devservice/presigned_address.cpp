#include "devservice/presigned_address.h"

#include <optional>

#include "devservice/digests.h"
#include "devservice/signature_v4.h"
#include "foundation/decimal_number.h"

namespace tx::dev {
namespace {

std::string Signature(std::string_view bucket, std::string_view key, std::string_view expires,
                      std::string_view secretKey) {
    const std::string text = "PUT\n/storage/" + std::string(bucket) + "/" + std::string(key) +
                             "\n" + std::string(expires);
    return HmacSha256Hex(secretKey, text);
}

std::optional<std::int64_t> Seconds(std::string_view text) {
    if (!text.empty() && text.front() == '-') {
        return std::nullopt;
    }
    return DecimalNumber<std::int64_t>(text);
}

Status Refuse(PresignedFault fault, std::string message) {
    return Status::fail(std::move(message), static_cast<int>(fault));
}

}  // namespace

std::string PresignedPutAddress(std::string_view base, std::string_view bucket,
                                std::string_view key, std::int64_t expires,
                                std::string_view secretKey) {
    if (!base.empty() && base.back() == '/') {
        base.remove_suffix(1);
    }
    const std::string expiresText = std::to_string(expires);
    return std::string(base) + "/storage/" + UriEncode(bucket, false) + "/" + UriEncode(key, true) +
           "?Expires=" + expiresText +
           "&Signature=" + Signature(bucket, key, expiresText, secretKey);
}

Status CheckPresignedPut(std::string_view bucket, std::string_view key, std::string_view expires,
                         std::string_view signature, std::int64_t now, std::string_view secretKey) {
    const std::optional<std::int64_t> until = Seconds(expires);
    if (!until || signature.empty()) {
        return Refuse(PresignedFault::Unsigned, "the address carries no Expires and Signature");
    }
    if (!DigestsEqual(signature, Signature(bucket, key, expires, secretKey))) {
        return Refuse(PresignedFault::BadSignature, "the signature does not match");
    }
    if (*until < now) {
        return Refuse(PresignedFault::Expired, "the address has expired");
    }
    return Status::ok();
}

}  // namespace tx::dev

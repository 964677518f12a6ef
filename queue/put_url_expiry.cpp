#include "queue/put_url_expiry.h"

#include <charconv>
#include <string>

#include "protocol/redaction.h"

namespace tx {

int64_t PutUrlExpiry(std::string_view address) {
    constexpr std::string_view kExpires = "Expires=";
    const std::size_t at = address.find(kExpires);
    if (at == std::string_view::npos) {
        return 0;
    }
    std::string_view value = address.substr(at + kExpires.size());
    value = value.substr(0, value.find('&'));
    int64_t seconds = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seconds);
    if (error != std::errc() || end != value.data() + value.size()) {
        return 0;
    }
    return seconds;
}

bool isPutURLCloseToExpired(std::string_view address, int64_t serverNow, Logger& log) {
    const int64_t expiry = PutUrlExpiry(address);
    log.debugTrace("isPutURLCloseToExpired", "PutURL=" + RedactSecrets(address) +
                                                 " ExpirationTimeInLink=" + std::to_string(expiry) +
                                                 " CurrTime=" + std::to_string(serverNow));
    // Compared without overflow for any expiry the address may carry.
    return expiry < serverNow || expiry - serverNow < 60;
}

}  // namespace tx

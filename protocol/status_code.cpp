#include "protocol/status_code.h"

namespace tx {

StatusCode ClassifyStatusCode(std::string_view statuscode) {
    struct Entry {
        std::string_view text;
        StatusCode code;
    };
    static constexpr Entry kCodes[] = {
        {"1", StatusCode::Success},
        {"", StatusCode::NotServiceReply},
        {"0", StatusCode::LoginRefused},
        {"5", StatusCode::ProjectDeleted},
        {"6", StatusCode::RemovedFromProject},
        {"7", StatusCode::AddressOrClockRefused},
        {"9", StatusCode::UpgradeOrSystemMessage},
    };
    for (const Entry& entry : kCodes) {
        if (entry.text == statuscode) {
            return entry.code;
        }
    }
    return StatusCode::Other;
}

}  // namespace tx

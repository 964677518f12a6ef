#pragma once

#include <array>
#include <string>

#include "protocol/request_sender.h"
#include "protocol/session_services.h"

namespace tx {

// The object storage key (a secret) and the three bucket names of direct image uploads.
struct StorageCredentials {
    std::string key;
    std::array<std::string, 3> bucketNames;
};

// Fetches fresh storage credentials ("getsssc", a generic request signed over
// "action=getsssc&userid=%s&mytime=%s") with the transport of `target`'s variation. On success
// `credentials` gets the key, decoded by the reply's `style`, and the three bucket names; on
// failure, or when the reply's `bucketKey` is empty, it stays as it was.
bool doRefreshSSSC(const SessionServices& services, const RequestTarget& target,
                   StorageCredentials& credentials);

}  // namespace tx

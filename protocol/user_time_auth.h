#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"
#include "protocol/session_values.h"

namespace tx {

// The values that open the body of a hand-built session request: the session's user id, a fresh
// `mytime` and the `auth` value signed over them.
struct UserTimeAuth {
    std::string userId;
    std::string myTime;
    std::string auth;
};

// Signed over "userid=%s&mytime=%s".
Result<UserTimeAuth> SignUserAndTime(const SessionValues& session);

// Signed over "userid=%s&mytime=%s&integration_type=%s".
Result<UserTimeAuth> SignUserTimeAndIntegration(const SessionValues& session,
                                                std::string_view integrationType);

}  // namespace tx

#pragma once

namespace tx {

// The version this client reports to the service and compares with the one the service offers.
inline constexpr const char* kClientVersion = "1.6";
// The build text shown to the user and sent with the login.
inline constexpr const char* kClientBuild = "Build 1.6.20260920";

}  // namespace tx

#pragma once

namespace tx::dev {

// `statuscode` values of the replies.
inline constexpr const char* kStatusOk = "1";
inline constexpr const char* kStatusRefused = "0";
inline constexpr const char* kStatusClockOff = "7";
inline constexpr const char* kStatusProjectDeleted = "5";
inline constexpr const char* kStatusNotInProject = "6";

// `reason` values of the refusals this service makes.
inline constexpr const char* kReasonWrongCredentials = "100001";
inline constexpr const char* kReasonServiceBusy = "500001";
inline constexpr const char* kReasonClockTooFarOff = "700001";
inline constexpr const char* kReasonUnknownAction = "400100";
inline constexpr const char* kReasonBadAuth = "400101";
inline constexpr const char* kReasonStaleTime = "400102";
inline constexpr const char* kReasonUnknownUser = "400103";
inline constexpr const char* kReasonUnknownSession = "400104";
inline constexpr const char* kReasonBadField = "400105";
inline constexpr const char* kReasonEmptyTaskName = "400001";
inline constexpr const char* kReasonTaskNotCreated = "400005";
inline constexpr const char* kReasonNoTaskPermission = "400008";
inline constexpr const char* kReasonTaskExists = "400009";

}  // namespace tx::dev

#pragma once

#include <string>

#include "protocol/request_sender.h"
#include "protocol/session_services.h"

namespace tx {

// The histories a logout hands to the service, as the XML writer produced them. The caller
// detaches (and so empties) the activity list and the user operation history to write them,
// whether or not the service answers.
struct LogoutHistories {
    // An `activityhistory` element holding the activity list (empty element when there is none).
    std::string activityHistoryXml;
    // A `useroperationhistory` element holding the user operation history.
    std::string userOperationHistoryXml;
};

// Ends the session at the service ("action=logout", always WinHTTP, signed over the user id and
// `mytime`). True exactly when the reply's `statuscode` is 1.
bool gDoLogout(const SessionServices& services, const RequestTarget& target,
               const LogoutHistories& histories);

}  // namespace tx

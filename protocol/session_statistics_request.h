#pragma once

#include <string>

#include "platform/result.h"
#include "protocol/request_sender.h"
#include "protocol/session_services.h"

namespace tx {

// The figures of the time widget, as the service writes them.
struct SessionStatistics {
    std::string timezoneOffset;
    std::string totalActiveMinutes;
    std::string totalInactiveMinutes;
    std::string sessionActiveMinutes;
    std::string sessionInactiveMinutes;
    std::string numProjects;
    std::string numSessions;
};

// Asks the service for the time widget's statistics ("action=getstats", always WinHTTP, signed
// over the user id and `mytime`). Fails without a reply or with a `statuscode` other than 1; the
// caller keeps its previous figures then, and refreshes its display in every case.
Result<SessionStatistics> GetStats(const SessionServices& services, const RequestTarget& target);

}  // namespace tx

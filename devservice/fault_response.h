#pragma once

#include "devservice/fault_injector.h"
#include "devservice/httplib_config.h"
#include "devservice/service_database.h"

namespace tx::dev {

// Applies `fault` to the answer of one request: waits its delay, then drops the connection,
// answers its HTTP status, or answers its `statuscode` refusal, and notes in `entry` the fault
// and what was answered. False when the request is not to be served further.
bool ApplyFault(const FaultAction& fault, httplib::Response& response, RequestLogEntry& entry);

}  // namespace tx::dev

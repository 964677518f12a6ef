#pragma once

#include "devservice/fault_injector.h"
#include "devservice/httplib_config.h"
#include "devservice/service_database.h"

namespace tx::dev {

// Applies `fault` to the answer of one request: waits its delay, then drops the connection,
// answers its HTTP status, or answers its `statuscode` refusal (amended), and notes in `entry` the
// fault and what was answered. False when the request is not to be served further.
bool ApplyFault(const FaultAction& fault, httplib::Response& response, RequestLogEntry& entry);

// Applies the amendment of `fault` to the reply the service gave in `entry` when that reply
// accepts the request; a refusal is left as it came, and the log notes that it was.
void AmendServedReply(const FaultAction& fault, RequestLogEntry& entry);

}  // namespace tx::dev

#pragma once

#include <string>

#include "devservice/fault_injector.h"
#include "devservice/httplib_config.h"

namespace tx::dev {

// Applies to one PUT of `key` into `bucket` the storage fault in force for it (rules of the
// action "storage", chosen by bucket and key): waits its delay, then closes the connection in the
// middle of the reply, or answers its HTTP status with an S3 error document whose code is
// "InjectedFault". A 3xx status also carries `Location` back to the same address, so a client
// that follows redirects would store the object on the second try. `statuscode` and reply
// changes mean nothing here and are ignored. True when the request is not to be served further.
bool ApplyStorageFault(FaultInjector& faults, const std::string& bucket, const std::string& key,
                       const httplib::Request& request, httplib::Response& response);

}  // namespace tx::dev

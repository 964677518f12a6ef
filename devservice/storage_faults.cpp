#include "devservice/storage_faults.h"

#include <optional>

#include "devservice/fault_response.h"
#include "devservice/markup_escape.h"

namespace tx::dev {

bool ApplyStorageFault(FaultInjector& faults, const std::string& bucket, const std::string& key,
                       const httplib::Request& request, httplib::Response& response) {
    std::optional<FaultAction> fault = faults.takeForObject(bucket, key);
    if (!fault) {
        return false;
    }
    fault->statusCode.clear();
    fault->amendment = {};
    RequestLogEntry notLogged;
    if (ApplyFault(*fault, response, notLogged)) {
        return false;
    }
    if (fault->httpStatus != 0) {
        response.set_content(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>InjectedFault</Code>"
            "<Message>a fault of the development service</Message><Resource>" +
                EscapeMarkup(request.path) + "</Resource></Error>",
            "application/xml");
        if (fault->httpStatus >= 300 && fault->httpStatus < 400) {
            response.set_header("Location", request.target);
        }
    }
    return true;
}

}  // namespace tx::dev

#include "devservice/fault_response.h"

#include <chrono>
#include <thread>

#include "devservice/reply_text.h"

namespace tx::dev {
namespace {

// Announces a reply longer than it will ever send, then stops: the client sees the connection
// break in the middle of the reply.
void DropConnection(httplib::Response& response) {
    response.set_content_provider(
        64, "text/plain",
        [](size_t /*offset*/, size_t /*length*/, httplib::DataSink& /*sink*/) { return false; });
}

}  // namespace

bool ApplyFault(const FaultAction& fault, httplib::Response& response, RequestLogEntry& entry) {
    entry.fault = fault.describe();
    if (fault.delayMs > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(fault.delayMs));
    }
    if (fault.drop) {
        DropConnection(response);
        entry.httpStatus = 0;
        return false;
    }
    if (fault.httpStatus != 0) {
        response.status = fault.httpStatus;
        response.set_content("injected fault", "text/plain");
        entry.httpStatus = fault.httpStatus;
        return false;
    }
    if (!fault.statusCode.empty()) {
        entry.reply = fault.amendment.applyTo(
            Refusal(fault.statusCode, fault.reason.empty() ? "0" : fault.reason));
        response.set_content(entry.reply, "text/plain; charset=windows-1252");
        return false;
    }
    return true;
}

void AmendServedReply(const FaultAction& fault, RequestLogEntry& entry) {
    if (fault.amendment.empty()) {
        return;
    }
    if (IsAcceptedReply(entry.reply)) {
        entry.reply = fault.amendment.applyTo(entry.reply);
    } else {
        entry.fault += "(refusal left unchanged) ";
    }
}

}  // namespace tx::dev

#include "devservice/http_routes.h"

#include <chrono>
#include <thread>

#include "devservice/reply_text.h"

namespace tx::dev {
namespace {

constexpr const char* kReplyType = "text/plain; charset=windows-1252";

bool FromLoopback(const httplib::Request& request) {
    return request.remote_addr == "127.0.0.1" || request.remote_addr == "::1";
}

// Announces a reply longer than it will ever send, then stops: the client sees the connection
// break in the middle of the reply.
void DropConnection(httplib::Response& response) {
    response.set_content_provider(
        64, "text/plain",
        [](size_t /*offset*/, size_t /*length*/, httplib::DataSink& /*sink*/) { return false; });
}

}  // namespace

HttpRoutes::HttpRoutes(Dispatcher& dispatcher, FaultInjector& faults, ServiceDatabase& db,
                       WebPages& pages, ServiceClock clock)
    : dispatcher_(dispatcher), faults_(faults), db_(db), pages_(pages), clock_(std::move(clock)) {}

void HttpRoutes::install(httplib::Server& server) {
    server.Post("/vud3/dispatcher.php",
                [this](const httplib::Request& request, httplib::Response& response) {
                    dispatch(request, response);
                });
    server.Post("/devservice/faults",
                [this](const httplib::Request& request, httplib::Response& response) {
                    changeFaults(request, response);
                });
    server.Get(
        "/app/client.cgi", [this](const httplib::Request& request, httplib::Response& response) {
            const size_t question = request.target.find('?');
            const WebPage page = pages_.render(
                FormBody(question == std::string::npos ? "" : request.target.substr(question + 1)));
            response.status = page.httpStatus;
            response.set_content(page.html, "text/html; charset=utf-8");
        });
    server.Get("/devservice/ready", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
}

bool HttpRoutes::applyFault(const FaultAction& fault, httplib::Response& response,
                            RequestLogEntry& entry) {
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
        entry.reply = Refusal(fault.statusCode, fault.reason.empty() ? "0" : fault.reason);
        response.set_content(entry.reply, kReplyType);
        return false;
    }
    return true;
}

void HttpRoutes::dispatch(const httplib::Request& request, httplib::Response& response) {
    const FormBody body(request.body);
    RequestLogEntry entry{
        clock_(), request.remote_addr, request.path, body.value("action"), request.body, 200, {},
        {}};
    const std::optional<FaultAction> fault = faults_.take(entry.action);
    if (!fault || applyFault(*fault, response, entry)) {
        entry.reply = dispatcher_.handle(body);
        response.set_content(entry.reply, kReplyType);
    }
    db_.logRequest(entry);
}

void HttpRoutes::changeFaults(const httplib::Request& request, httplib::Response& response) {
    if (!FromLoopback(request)) {
        response.status = 403;
        return;
    }
    const FormBody fields(request.body);
    if (fields.value("clear") == "1") {
        faults_.clear();
        response.set_content("cleared", "text/plain");
        return;
    }
    Result<FaultRule> rule = ParseFaultRule(fields);
    if (!rule) {
        response.status = 400;
        response.set_content(rule.message(), "text/plain");
        return;
    }
    faults_.add(std::move(rule).value());
    response.set_content("added", "text/plain");
}

}  // namespace tx::dev

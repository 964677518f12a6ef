#include "devservice/http_routes.h"

#include "devservice/fault_response.h"
#include "devservice/reply_text.h"

namespace tx::dev {
namespace {

constexpr const char* kReplyType = "text/plain; charset=windows-1252";

bool FromLoopback(const httplib::Request& request) {
    return request.remote_addr == "127.0.0.1" || request.remote_addr == "::1";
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
    server.Post("/app/client.cgi",
                [this](const httplib::Request& request, httplib::Response& response) {
                    const WebPage page = pages_.submit(FormBody(request.body));
                    response.status = page.httpStatus;
                    response.set_content(page.html, "text/html; charset=utf-8");
                });
    // The logged-time page without a token, on this machine only.
    server.Get("/devservice/logged-time",
               [this](const httplib::Request& request, httplib::Response& response) {
                   if (!FromLoopback(request)) {
                       response.status = 403;
                       return;
                   }
                   const WebPage page = pages_.loggedTime(request.get_param_value("userid"));
                   response.status = page.httpStatus;
                   response.set_content(page.html, "text/html; charset=utf-8");
               });
    server.Get("/devservice/ready", [](const httplib::Request&, httplib::Response& response) {
        response.set_content("ok", "text/plain");
    });
}

void HttpRoutes::dispatch(const httplib::Request& request, httplib::Response& response) {
    const FormBody body(request.body);
    RequestLogEntry entry{
        clock_(), request.remote_addr, request.path, body.value("action"), request.body, 200, {},
        {}};
    const std::optional<FaultAction> fault = faults_.take(entry.action);
    if (!fault || ApplyFault(*fault, response, entry)) {
        entry.reply = dispatcher_.handle(body);
        if (fault) {
            AmendServedReply(*fault, entry);
        }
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

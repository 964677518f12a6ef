#include "devservice/http_routes.h"

#include <functional>
#include <optional>
#include <string>

#include "devservice/body_limits.h"
#include "devservice/fault_response.h"
#include "devservice/reply_text.h"

namespace tx::dev {
namespace {

constexpr const char* kReplyType = "text/plain; charset=windows-1252";

bool FromLoopback(const httplib::Request& request) {
    return request.remote_addr == "127.0.0.1" || request.remote_addr == "::1";
}

// The whole body, or nothing when it is longer than `limit`. The rest of a long body is read and
// dropped, so that the client gets the answer instead of a closed connection.
std::optional<std::string> ReadFormBody(const httplib::ContentReader& reader, std::size_t limit) {
    std::string body;
    bool tooLong = false;
    const bool read = reader([&](const char* data, std::size_t length) {
        tooLong = tooLong || length > limit - body.size();
        if (!tooLong) {
            body.append(data, length);
        }
        return true;
    });
    if (!read || tooLong) {
        return std::nullopt;
    }
    return body;
}

// A form route: the body is read here, not by the library, whose own limit for form bodies is a
// few kilobytes.
httplib::Server::HandlerWithContentReader FormRoute(
    std::function<void(const httplib::Request&, const std::string&, httplib::Response&)> handle) {
    return
        [handle = std::move(handle)](const httplib::Request& request, httplib::Response& response,
                                     const httplib::ContentReader& reader) {
            const std::optional<std::string> body = ReadFormBody(reader, kFormBodyLimit);
            if (!body) {
                response.status = 413;
                response.set_content("form body too large", "text/plain");
                return;
            }
            handle(request, *body, response);
        };
}

}  // namespace

HttpRoutes::HttpRoutes(Dispatcher& dispatcher, FaultInjector& faults, ServiceDatabase& db,
                       WebPages& pages, ServiceClock clock)
    : dispatcher_(dispatcher), faults_(faults), db_(db), pages_(pages), clock_(std::move(clock)) {}

void HttpRoutes::install(httplib::Server& server) {
    server.set_payload_max_length(kRequestBodyLimit);
    server.Post(
        "/vud3/dispatcher.php",
        FormRoute([this](const httplib::Request& request, const std::string& body,
                         httplib::Response& response) { dispatch(request, body, response); }));
    server.Post(
        "/devservice/faults",
        FormRoute([this](const httplib::Request& request, const std::string& body,
                         httplib::Response& response) { changeFaults(request, body, response); }));
    server.Get(
        "/app/client.cgi", [this](const httplib::Request& request, httplib::Response& response) {
            const size_t question = request.target.find('?');
            const WebPage page = pages_.render(
                FormBody(question == std::string::npos ? "" : request.target.substr(question + 1)));
            response.status = page.httpStatus;
            response.set_content(page.html, "text/html; charset=utf-8");
        });
    server.Post("/app/client.cgi",
                FormRoute([this](const httplib::Request&, const std::string& body,
                                 httplib::Response& response) {
                    const WebPage page = pages_.submit(FormBody(body));
                    response.status = page.httpStatus;
                    response.set_content(page.html, "text/html; charset=utf-8");
                }));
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

void HttpRoutes::dispatch(const httplib::Request& request, const std::string& text,
                          httplib::Response& response) {
    const FormBody body(text);
    RequestLogEntry entry{
        clock_(), request.remote_addr, request.path, body.value("action"), text, 200, {}, {}};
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

void HttpRoutes::changeFaults(const httplib::Request& request, const std::string& body,
                              httplib::Response& response) {
    if (!FromLoopback(request)) {
        response.status = 403;
        return;
    }
    const FormBody fields(body);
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

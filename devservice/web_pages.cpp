#include "devservice/web_pages.h"

#include <charconv>

#include "devservice/request_signing.h"

namespace tx::dev {
namespace {

std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string Document(std::string_view title, std::string_view content) {
    const std::string escapedTitle = Escaped(title);
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + escapedTitle +
           "</title></head>\n<body><h1>" + escapedTitle + "</h1>\n" + std::string(content) +
           "</body></html>\n";
}

WebPage Refused(int status, std::string_view why) {
    return {status, Document("Refused", "<p>" + Escaped(why) + "</p>\n")};
}

}  // namespace

WebPages::WebPages(ServiceDatabase& db, ServiceSettings settings, ServiceClock clock)
    : db_(db), settings_(std::move(settings)), clock_(std::move(clock)) {}

WebPage WebPages::render(const FormBody& query) const {
    const std::string action = query.value("action");
    if (action.empty()) {
        return Refused(404, "no page action");
    }
    const std::optional<UserRow> user = db_.userById(query.value("userid"));
    if (!user) {
        return Refused(404, "unknown user");
    }
    if (!timeAcceptable(query.value("timestamp")) || !tokenMatches(*user, query)) {
        return Refused(403, "the page token does not match");
    }
    const std::string intro =
        "<p>Page <code>" + Escaped(action) + "</code> of " + Escaped(user->name) + "</p>\n";
    if (action == "view_activities") {
        return {200, Document("Logged time", intro + activities(*user))};
    }
    return {200, Document(action, intro)};
}

bool WebPages::tokenMatches(const UserRow& user, const FormBody& query) const {
    const std::string text =
        settings_.loginMarker + user.name + "+" + query.value("timestamp") + settings_.loginMarker;
    const std::string token = query.value("token");
    for (const std::string& key : db_.openSigningKeys(user.id)) {
        if (AuthMatches(token, text, key)) {
            return true;
        }
    }
    return false;
}

bool WebPages::timeAcceptable(const std::string& timestamp) const {
    std::int64_t sent = 0;
    const char* end = timestamp.data() + timestamp.size();
    const auto [pointer, error] = std::from_chars(timestamp.data(), end, sent);
    if (timestamp.empty() || error != std::errc() || pointer != end) {
        return false;
    }
    const std::int64_t tolerance = settings_.mytimeToleranceSeconds;
    const std::int64_t difference = sent - clock_();
    return tolerance < 0 || (difference <= tolerance && -difference <= tolerance);
}

std::string WebPages::activities(const UserRow& user) const {
    std::string rows;
    for (const RequestLogEntry& entry : db_.requestsOf(user.id)) {
        rows += "<tr><td>" + std::to_string(entry.received) + "</td><td>" + Escaped(entry.action) +
                "</td><td>" + std::to_string(entry.httpStatus) + "</td><td><code>" +
                Escaped(entry.reply) + "</code></td></tr>\n";
    }
    return "<table>\n<tr><th>received</th><th>action</th><th>HTTP "
           "status</th><th>reply</th></tr>\n" +
           rows + "</table>\n";
}

}  // namespace tx::dev

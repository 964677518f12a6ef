#include "devservice/web_pages.h"

#include <ctime>

#include "devservice/auxiliary_image_keys.h"
#include "devservice/digests.h"
#include "devservice/input_totals.h"
#include "devservice/login_digests.h"
#include "devservice/markup_escape.h"
#include "devservice/request_signing.h"
#include "foundation/decimal_number.h"

namespace tx::dev {
namespace {

std::string Document(std::string_view title, std::string_view content) {
    const std::string escapedTitle = EscapeMarkup(title);
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + escapedTitle +
           "</title></head>\n<body><h1>" + escapedTitle + "</h1>\n" + std::string(content) +
           "</body></html>\n";
}

// A time as UTC text, "2026-12-14 16:50:00".
std::string UtcText(std::int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%d %H:%M:%S", &parts);
    return text;
}

std::string Cell(std::string_view text) {
    return "<td>" + EscapeMarkup(text) + "</td>";
}

// A stored JPEG shown inline, `width` pixels wide, named by its key.
std::string InlineImage(const StoredObject& image, int width) {
    return "<img width=\"" + std::to_string(width) + "\" alt=\"" + EscapeMarkup(image.key) +
           "\" src=\"data:image/jpeg;base64," + Base64Text(image.bytes) + "\">";
}

WebPage Refused(int status, std::string_view why) {
    return {status, Document("Refused", "<p>" + EscapeMarkup(why) + "</p>\n")};
}

}  // namespace

WebPages::WebPages(ServiceDatabase& db, LoggedTimeStore& loggedTime, ObjectStore& objects,
                   ServiceSettings settings, ServiceClock clock)
    : db_(db),
      loggedTime_(loggedTime),
      objects_(objects),
      settings_(std::move(settings)),
      clock_(std::move(clock)) {}

std::optional<UserRow> WebPages::authorised(const FormBody& fields, WebPage& refusal) const {
    if (fields.value("action").empty()) {
        refusal = Refused(404, "no page action");
        return std::nullopt;
    }
    std::optional<UserRow> user = db_.userById(fields.value("userid"));
    if (!user) {
        refusal = Refused(404, "unknown user");
        return std::nullopt;
    }
    if (!timeAcceptable(fields.value("timestamp")) || !tokenMatches(*user, fields)) {
        refusal = Refused(403, "the page token does not match");
        return std::nullopt;
    }
    return user;
}

WebPage WebPages::render(const FormBody& query) const {
    WebPage refusal;
    const std::optional<UserRow> user = authorised(query, refusal);
    if (!user) {
        return refusal;
    }
    const std::string action = query.value("action");
    const std::string intro = "<p>Page <code>" + EscapeMarkup(action) + "</code> of " +
                              EscapeMarkup(user->name) + "</p>\n";
    if (action == "view_activities") {
        return {200, Document("Logged time", intro + screenRecords(*user) + offlinePeriods(*user) +
                                                 "<h2>Requests</h2>\n" + activities(*user))};
    }
    if (action == "add_offline_time") {
        return {200, Document("Offline time", intro + offlineForm(query))};
    }
    return {200, Document(action, intro)};
}

WebPage WebPages::loggedTime(const std::string& userId) const {
    const std::optional<UserRow> user = db_.userById(userId);
    if (!user) {
        return Refused(404, "no such user");
    }
    return {200,
            Document("Logged time", "<p>Logged time of " + EscapeMarkup(user->name) + "</p>\n" +
                                        screenRecords(*user) + offlinePeriods(*user) +
                                        "<h2>Requests</h2>\n" + activities(*user))};
}

WebPage WebPages::submit(const FormBody& fields) const {
    WebPage refusal;
    const std::optional<UserRow> user = authorised(fields, refusal);
    if (!user) {
        return refusal;
    }
    if (fields.value("action") != "add_offline_time") {
        return Refused(404, "this page has no form");
    }
    const std::optional<std::int64_t> from =
        DecimalNumber<std::int64_t>(fields.value("from_timestamp"));
    const std::optional<std::int64_t> to =
        DecimalNumber<std::int64_t>(fields.value("to_timestamp"));
    if (!from || !to || *to <= *from) {
        return Refused(400, "the period must end after it starts");
    }
    const std::string projectId = fields.value("projectid");
    if (!db_.isMember(user->id, projectId)) {
        return Refused(400, "the user does not work on this project");
    }
    const OfflinePeriod period{user->id, projectId, fields.value("activity_id"),
                               *from,    *to,       fields.value("note")};
    if (!loggedTime_.addOfflinePeriod(period)) {
        return Refused(503, "the period cannot be stored");
    }
    return {200, Document("Offline time added", "<p>Added " + std::to_string((*to - *from) / 60) +
                                                    " minutes of offline time.</p>\n")};
}

bool WebPages::tokenMatches(const UserRow& user, const FormBody& query) const {
    const std::string text = PageTokenText(settings_, user.name, query.value("timestamp"));
    const std::string token = query.value("token");
    for (const std::string& key : db_.openSigningKeys(user.id)) {
        if (AuthMatches(token, text, key)) {
            return true;
        }
    }
    return false;
}

bool WebPages::timeAcceptable(const std::string& timestamp) const {
    return TimeWithinTolerance(timestamp, clock_(), settings_.mytimeToleranceSeconds);
}

// The user's requests with their outcome; replies are left out, as some carry secrets.
std::string WebPages::activities(const UserRow& user) const {
    std::string rows;
    for (const RequestLogEntry& entry : db_.requestsOf(user.id)) {
        rows += "<tr>" + Cell(UtcText(entry.received)) + Cell(entry.action) +
                Cell(std::to_string(entry.httpStatus)) +
                Cell(FormBody(entry.reply).value("statuscode")) + "</tr>\n";
    }
    return "<table>\n<tr><th>received (UTC)</th><th>action</th><th>HTTP status</th>"
           "<th>statuscode</th></tr>\n" +
           rows + "</table>\n";
}

std::string WebPages::screenRecords(const UserRow& user) const {
    std::string rows;
    std::set<std::string> listedFileIds;
    for (const StoredScreenRecord& record : loggedTime_.recordsOf(user.id)) {
        const InputTotals totals = SumInputCounts(loggedTime_.activitiesOf(record.id));
        std::string operations;
        for (const UserOperation& operation : loggedTime_.operationsOf(record.id)) {
            operations += EscapeMarkup(operation.action + ": " + operation.notes) + "<br>";
        }
        rows += "<tr>" + Cell(UtcText(record.logTime)) + Cell(record.projectId) +
                Cell(taskName(record)) + Cell(record.activityDescription) +
                Cell(std::to_string(totals.keystrokes)) + Cell(std::to_string(totals.mouseClicks)) +
                "<td>" + operations + "</td><td>" + thumbnail(record) + "</td><td>" +
                auxiliaryCell(record, listedFileIds) + "</td>" +
                Cell(record.screensaver ? "yes" : "no") +
                Cell(std::to_string(record.timesReceived)) + "</tr>\n";
    }
    return "<h2>Slots</h2>\n<table class=\"slots\">\n<tr><th>log time (UTC)</th><th>project</th>"
           "<th>task</th><th>task details</th><th>keystrokes</th><th>clicks</th><th>operations</th>"
           "<th>screenshot</th><th>auxiliary screenshots</th><th>screensaver</th>"
           "<th>received</th></tr>\n" +
           rows + "</table>\n" + unlistedAuxiliaryImages(user, listedFileIds);
}

// The name of the slot's task; its id when the project has no such task (any more).
std::string WebPages::taskName(const StoredScreenRecord& record) const {
    for (const TaskRow& task : db_.tasksOf(record.projectId)) {
        if (task.id == record.activityId) {
            return task.name;
        }
    }
    return record.activityId;
}

// The slot's thumbnail (its screenshot where there is none) inline, or a note.
std::string WebPages::thumbnail(const StoredScreenRecord& record) const {
    const std::string id = record.fileId.empty() ? record.id : record.fileId;
    for (const std::string& key : {"screen_thumb_" + id + ".jpg", "screen_" + id + ".jpg"}) {
        if (const std::optional<StoredObject> image = objects_.findKey(key)) {
            return InlineImage(*image, 240);
        }
    }
    return record.imagesUploaded ? "stored" : "not uploaded yet";
}

std::string WebPages::auxiliaryCell(const StoredScreenRecord& record,
                                    std::set<std::string>& listedFileIds) const {
    std::string cell;
    for (const AuxiliaryListing& listing : loggedTime_.auxiliaryListingsOf(record.id)) {
        listedFileIds.insert(listing.fileId);
        const std::optional<StoredObject> image =
            objects_.findKey(AuxiliaryImageKey(listing.fileId));
        cell += "<div class=\"auxiliary\">" +
                (image ? InlineImage(*image, 120)
                       : EscapeMarkup(listing.fileId) + ": not uploaded yet") +
                "</div>";
    }
    return cell;
}

std::string WebPages::unlistedAuxiliaryImages(const UserRow& user,
                                              const std::set<std::string>& listedFileIds) const {
    std::string rows;
    for (const AuxiliaryImage& auxiliary : loggedTime_.auxiliaryImagesOf(user.id)) {
        if (listedFileIds.count(auxiliary.fileId) != 0) {
            continue;
        }
        const std::optional<StoredObject> image =
            objects_.findKey(AuxiliaryImageKey(auxiliary.fileId));
        rows += "<tr>" + Cell(UtcText(auxiliary.taken)) + Cell(auxiliary.projectId) + "<td>" +
                (image ? InlineImage(*image, 120) : std::string("not stored")) + "</td></tr>\n";
    }
    return "<h2>Auxiliary screenshots no slot lists yet</h2>\n<table class=\"unlisted\">\n"
           "<tr><th>taken (UTC)</th><th>project</th><th>screenshot</th></tr>\n" +
           rows + "</table>\n";
}

std::string WebPages::offlinePeriods(const UserRow& user) const {
    std::string rows;
    for (const OfflinePeriod& period : loggedTime_.offlinePeriodsOf(user.id)) {
        rows += "<tr>" + Cell(UtcText(period.from)) + Cell(UtcText(period.to)) +
                Cell(period.projectId) + Cell(period.activityId) + Cell(period.note) + "</tr>\n";
    }
    return "<h2>Offline time</h2>\n<table class=\"offline\">\n<tr><th>from (UTC)</th>"
           "<th>to (UTC)</th><th>project</th><th>task</th><th>note</th></tr>\n" +
           rows + "</table>\n";
}

std::string WebPages::offlineForm(const FormBody& query) const {
    std::string hidden;
    for (const char* name : {"action", "userid", "timestamp", "token", "projectid", "activity_id",
                             "from_timestamp", "to_timestamp"}) {
        hidden += "<input type=\"hidden\" name=\"" + std::string(name) + "\" value=\"" +
                  EscapeMarkup(query.value(name)) + "\">\n";
    }
    const std::optional<std::int64_t> from =
        DecimalNumber<std::int64_t>(query.value("from_timestamp"));
    const std::optional<std::int64_t> to = DecimalNumber<std::int64_t>(query.value("to_timestamp"));
    const std::string period =
        from && to ? UtcText(*from) + " to " + UtcText(*to) + " (UTC)" : "an unknown period";
    return "<form method=\"post\" action=\"/app/client.cgi\">\n" + hidden + "<p>Add " +
           EscapeMarkup(period) +
           " as offline time.</p>\n"
           "<p><label>Note <input type=\"text\" name=\"note\"></label></p>\n"
           "<p><button type=\"submit\">Add offline time</button></p>\n</form>\n";
}

}  // namespace tx::dev

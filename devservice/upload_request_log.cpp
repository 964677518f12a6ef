#include "devservice/upload_request_log.h"

#include <sstream>

#include "devservice/digests.h"
#include "foundation/decimal_number.h"

namespace tx::dev {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS upload_requests (id INTEGER PRIMARY KEY AUTOINCREMENT,
    received INTEGER, path TEXT, headers TEXT, body_size INTEGER, parts TEXT,
    http_status INTEGER);
)sql";

// The server adds the connection's addresses to the headers; they were not sent.
bool AddedByServer(const std::string& name) {
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
           name == "LOCAL_PORT";
}

std::string HeaderLines(const httplib::Headers& headers) {
    std::string lines;
    for (const auto& [name, value] : headers) {
        if (!AddedByServer(name)) {
            lines += name + ": " + value + "\n";
        }
    }
    return lines;
}

// A line per part: name, file name, content type, size and digest, separated by tabs.
std::string PartLines(const httplib::MultipartFormDataMap& files) {
    std::string lines;
    for (const auto& [name, part] : files) {
        lines += name + "\t" + part.filename + "\t" + part.content_type + "\t" +
                 std::to_string(part.content.size()) + "\t" + Sha256Hex(part.content) + "\n";
    }
    return lines;
}

std::int64_t BodySize(const httplib::Request& request) {
    if (!request.body.empty() || !request.is_multipart_form_data()) {
        return static_cast<std::int64_t>(request.body.size());
    }
    // A multipart body is parsed as it arrives and not kept: its announced length stands for it.
    return DecimalNumber<std::int64_t>(request.get_header_value("Content-Length")).value_or(0);
}

std::vector<ReceivedPart> ReadParts(const std::string& lines) {
    std::vector<ReceivedPart> parts;
    std::istringstream input(lines);
    std::string line;
    while (std::getline(input, line)) {
        std::istringstream fields(line);
        ReceivedPart part;
        std::string size;
        std::getline(fields, part.name, '\t');
        std::getline(fields, part.fileName, '\t');
        std::getline(fields, part.contentType, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, part.sha256, '\t');
        part.size = DecimalNumber<std::int64_t>(size).value_or(-1);
        parts.push_back(std::move(part));
    }
    return parts;
}

}  // namespace

Result<std::unique_ptr<UploadRequestLog>> UploadRequestLog::Open(const std::string& path) {
    SqliteHandle handle = OpenSqlite(path);
    if (!handle) {
        return Result<std::unique_ptr<UploadRequestLog>>::fail("cannot open the database " + path);
    }
    if (sqlite3_exec(handle.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Result<std::unique_ptr<UploadRequestLog>>::fail(
            "cannot create the upload request table in " + path);
    }
    return std::unique_ptr<UploadRequestLog>(new UploadRequestLog(std::move(handle)));
}

void UploadRequestLog::add(const httplib::Request& request, int httpStatus, std::int64_t received) {
    std::lock_guard lock(mutex_);
    SqliteStatement insert(db_.get(),
                           "INSERT INTO upload_requests (received, path, headers, body_size, "
                           "parts, http_status) VALUES (?, ?, ?, ?, ?, ?)");
    (void)insert.bind(1, received)
        .bind(2, request.path)
        .bind(3, HeaderLines(request.headers))
        .bind(4, BodySize(request))
        .bind(5, PartLines(request.files))
        .bind(6, static_cast<std::int64_t>(httpStatus))
        .run();
}

std::vector<ReceivedUpload> UploadRequestLog::all() const {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.get(),
                           "SELECT received, path, headers, body_size, parts, http_status FROM "
                           "upload_requests ORDER BY id");
    std::vector<ReceivedUpload> uploads;
    while (select.step()) {
        uploads.push_back({select.integer(0), select.text(1), select.text(2), select.integer(3),
                           ReadParts(select.text(4)), static_cast<int>(select.integer(5))});
    }
    return uploads;
}

}  // namespace tx::dev

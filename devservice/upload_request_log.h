#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "devservice/httplib_config.h"
#include "devservice/sqlite_statement.h"
#include "platform/result.h"

namespace tx::dev {

// One part of a received multipart form, as the service parsed it.
struct ReceivedPart {
    std::string name;
    // Empty for a text field.
    std::string fileName;
    std::string contentType;
    std::int64_t size = 0;
    // SHA-256 of the part's content, 64 lower-case hex digits.
    std::string sha256;
};

// One request to the upload address: what arrived and what was answered.
struct ReceivedUpload {
    std::int64_t received = 0;
    std::string path;
    // The request headers as sent, one "Name: value" line (LF) each, ordered by name without
    // regard to case (the order the server keeps them in).
    std::string headers;
    // The body's length as received.
    std::int64_t bodySize = 0;
    // The parts in byte order of their names.
    std::vector<ReceivedPart> parts;
    int httpStatus = 0;
};

// The table `upload_requests` in the service's SQLite file: every request to the upload address
// with its headers, the body's length and each part's size and SHA-256, so that tests can check
// what a client sent down to the bytes without keeping the images twice. Safe to use from the
// server's worker threads.
class UploadRequestLog {
  public:
    static Result<std::unique_ptr<UploadRequestLog>> Open(const std::string& path);

    // Records `request` and the status it was answered with.
    void add(const httplib::Request& request, int httpStatus, std::int64_t received);
    // Every recorded request, oldest first.
    std::vector<ReceivedUpload> all() const;

  private:
    explicit UploadRequestLog(SqliteHandle db) : db_(std::move(db)) {}

    SqliteHandle db_;
    mutable std::mutex mutex_;
};

}  // namespace tx::dev

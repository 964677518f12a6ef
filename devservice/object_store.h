#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devservice/sqlite_statement.h"
#include "platform/result.h"

namespace tx::dev {

// One stored image or other object, as an upload left it.
struct StoredObject {
    std::string bucket;
    std::string key;
    std::string contentType;
    std::string bytes;
    std::int64_t received = 0;
};

// The service's object storage: what the form uploads, the pre-signed PUT addresses and the
// S3-compatible endpoint receive, kept in the service's SQLite file. Safe to use from the
// server's worker threads.
class ObjectStore {
  public:
    static Result<std::unique_ptr<ObjectStore>> Open(const std::string& path);

    // Stores `object`, replacing one with the same bucket and key.
    Status put(const StoredObject& object);
    std::optional<StoredObject> get(const std::string& bucket, const std::string& key) const;
    // The newest object with this key in any bucket.
    std::optional<StoredObject> findKey(const std::string& key) const;
    // The keys in `bucket`, in byte order.
    std::vector<std::string> keys(const std::string& bucket) const;

  private:
    explicit ObjectStore(SqliteHandle db) : db_(std::move(db)) {}

    SqliteHandle db_;
    mutable std::mutex mutex_;
};

}  // namespace tx::dev

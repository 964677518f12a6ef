#include "devservice/object_store.h"

namespace tx::dev {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS objects (bucket TEXT, key TEXT, content_type TEXT, bytes BLOB,
    received INTEGER, PRIMARY KEY (bucket, key));
CREATE INDEX IF NOT EXISTS objects_by_key ON objects (key, received);
)sql";

constexpr const char* kColumns = "bucket, key, content_type, bytes, received";

StoredObject ReadObject(const SqliteStatement& row) {
    return {row.text(0), row.text(1), row.text(2), row.blob(3), row.integer(4)};
}

}  // namespace

Result<std::unique_ptr<ObjectStore>> ObjectStore::Open(const std::string& path) {
    SqliteHandle handle = OpenSqlite(path);
    if (!handle) {
        return Result<std::unique_ptr<ObjectStore>>::fail("cannot open the database " + path);
    }
    if (sqlite3_exec(handle.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Result<std::unique_ptr<ObjectStore>>::fail("cannot create the object table in " +
                                                          path);
    }
    return std::unique_ptr<ObjectStore>(new ObjectStore(std::move(handle)));
}

Status ObjectStore::put(const StoredObject& object) {
    std::lock_guard lock(mutex_);
    SqliteStatement insert(db_.get(), "INSERT OR REPLACE INTO objects VALUES (?, ?, ?, ?, ?)");
    if (!insert.bind(1, object.bucket)
             .bind(2, object.key)
             .bind(3, object.contentType)
             .bindBlob(4, object.bytes)
             .bind(5, object.received)
             .run()) {
        return Status::fail(sqlite3_errmsg(db_.get()));
    }
    return Status::ok();
}

std::optional<StoredObject> ObjectStore::get(const std::string& bucket,
                                             const std::string& key) const {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.get(), std::string("SELECT ") + kColumns +
                                          " FROM objects WHERE bucket = ? AND key = ?");
    select.bind(1, bucket).bind(2, key);
    if (!select.step()) {
        return std::nullopt;
    }
    return ReadObject(select);
}

std::optional<StoredObject> ObjectStore::findKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.get(), std::string("SELECT ") + kColumns +
                                          " FROM objects WHERE key = ? ORDER BY received DESC");
    select.bind(1, key);
    if (!select.step()) {
        return std::nullopt;
    }
    return ReadObject(select);
}

std::vector<std::string> ObjectStore::keys(const std::string& bucket) const {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.get(), "SELECT key FROM objects WHERE bucket = ? ORDER BY key");
    select.bind(1, bucket);
    std::vector<std::string> keys;
    while (select.step()) {
        keys.push_back(select.text(0));
    }
    return keys;
}

}  // namespace tx::dev

#include "devservice/sqlite_statement.h"

namespace tx::dev {

SqliteHandle OpenSqlite(const std::string& path) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open(path.c_str(), &raw);
    SqliteHandle handle(raw);
    if (code != SQLITE_OK) {
        return nullptr;
    }
    sqlite3_busy_timeout(handle.get(), 10000);
    sqlite3_exec(handle.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    return handle;
}

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) ==
        SQLITE_OK) {
        statement_.reset(raw);
    }
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text) {
    if (statement_) {
        sqlite3_bind_text(statement_.get(), index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t number) {
    if (statement_) {
        sqlite3_bind_int64(statement_.get(), index, number);
    }
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::string_view bytes) {
    if (statement_) {
        sqlite3_bind_blob64(statement_.get(), index, bytes.data(), bytes.size(), SQLITE_TRANSIENT);
    }
    return *this;
}

bool SqliteStatement::step() {
    return statement_ && sqlite3_step(statement_.get()) == SQLITE_ROW;
}

bool SqliteStatement::run() {
    if (!statement_) {
        return false;
    }
    const int code = sqlite3_step(statement_.get());
    return code == SQLITE_DONE || code == SQLITE_ROW;
}

std::string SqliteStatement::text(int column) const {
    const unsigned char* value = sqlite3_column_text(statement_.get(), column);
    if (value == nullptr) {
        return {};
    }
    return std::string(reinterpret_cast<const char*>(value),
                       static_cast<size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(statement_.get(), column);
}

std::string SqliteStatement::blob(int column) const {
    const void* value = sqlite3_column_blob(statement_.get(), column);
    if (value == nullptr) {
        return {};
    }
    return std::string(static_cast<const char*>(value),
                       static_cast<size_t>(sqlite3_column_bytes(statement_.get(), column)));
}

}  // namespace tx::dev

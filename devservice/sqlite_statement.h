#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tx::dev {

struct SqliteCloser {
    void operator()(sqlite3* handle) const { sqlite3_close(handle); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// A connection to the database file at `path` (created when missing), in WAL mode and waiting up
// to 10 s for a lock, so that several stores may keep connections to one file. Null on failure.
SqliteHandle OpenSqlite(const std::string& path);

// One prepared statement, finalised when it goes. Parameters are numbered from 1, columns from 0.
class SqliteStatement {
  public:
    SqliteStatement(sqlite3* db, std::string_view sql);

    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, std::int64_t number);
    // Binds bytes as they are (a BLOB), which may contain zero bytes.
    SqliteStatement& bindBlob(int index, std::string_view bytes);
    // Next row: true while there is one; false at the end or on an error.
    bool step();
    // Runs a statement that returns no rows; false on an error.
    bool run();
    std::string text(int column) const;
    std::int64_t integer(int column) const;
    // The column's bytes, for BLOB and text columns alike.
    std::string blob(int column) const;

  private:
    struct Finalizer {
        void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
    };
    std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

}  // namespace tx::dev

#include "devservice/service_database.h"

#include <sstream>

#include "devservice/form_body.h"

namespace tx::dev {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS users (id TEXT PRIMARY KEY, name TEXT UNIQUE, password TEXT,
    auth_method TEXT, reply_fields TEXT);
CREATE TABLE IF NOT EXISTS projects (id TEXT PRIMARY KEY, position INTEGER, type TEXT, name TEXT,
    description TEXT, active INTEGER, reply_fields TEXT);
CREATE TABLE IF NOT EXISTS memberships (user_id TEXT, project_id TEXT);
CREATE TABLE IF NOT EXISTS tasks (position INTEGER PRIMARY KEY AUTOINCREMENT, id TEXT,
    project_id TEXT, name TEXT, always_active INTEGER);
CREATE TABLE IF NOT EXISTS sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT,
    session_key TEXT, signing_key TEXT, started INTEGER, ended INTEGER);
CREATE TABLE IF NOT EXISTS requests (id INTEGER PRIMARY KEY AUTOINCREMENT, received INTEGER,
    remote TEXT, path TEXT, action TEXT, body TEXT, http_status INTEGER, reply TEXT, fault TEXT,
    user_id TEXT);
CREATE TABLE IF NOT EXISTS network_reports (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT,
    bits_per_second INTEGER, log_time INTEGER, received INTEGER);
)sql";

// Databases made before requests named their user get the column; failing because it is
// there already is expected.
constexpr const char* kAddRequestUser = "ALTER TABLE requests ADD COLUMN user_id TEXT";
constexpr const char* kRequestIndex =
    "CREATE INDEX IF NOT EXISTS requests_by_user ON requests (user_id, id)";

constexpr const char* kClearSeed = R"sql(
DELETE FROM users; DELETE FROM projects; DELETE FROM memberships; DELETE FROM tasks;
UPDATE sessions SET ended = 0 WHERE ended IS NULL;
)sql";

// Reply fields kept as "name=value" lines.
std::string JoinFields(const ReplyFields& fields) {
    std::string text;
    for (const auto& [name, value] : fields) {
        text += name + "=" + value + "\n";
    }
    return text;
}

ReplyFields SplitFields(const std::string& text) {
    ReplyFields fields;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line)) {
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            fields.emplace_back(line.substr(0, equals), line.substr(equals + 1));
        }
    }
    return fields;
}

UserRow ReadUser(const SqliteStatement& row) {
    return {row.text(0), row.text(1), row.text(2), row.text(3), SplitFields(row.text(4))};
}

ProjectRow ReadProject(const SqliteStatement& row) {
    return {row.text(0), row.text(1),         row.text(2),
            row.text(3), row.integer(4) != 0, SplitFields(row.text(5))};
}

constexpr const char* kProjectColumns =
    "p.id, p.type, p.name, p.description, p.active, p.reply_fields";

}  // namespace

Result<std::unique_ptr<ServiceDatabase>> ServiceDatabase::Open(const std::string& path) {
    SqliteHandle handle = OpenSqlite(path);
    if (!handle) {
        return Result<std::unique_ptr<ServiceDatabase>>::fail("cannot open the database " + path);
    }
    std::unique_ptr<ServiceDatabase> db(new ServiceDatabase(std::move(handle)));
    const bool created = db->execute(kSchema);
    db->execute(kAddRequestUser);
    if (!created || !db->execute(kRequestIndex)) {
        return Result<std::unique_ptr<ServiceDatabase>>::fail("cannot create the tables in " +
                                                              path);
    }
    return db;
}

bool ServiceDatabase::execute(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Status ServiceDatabase::loadSeed(const SeedData& seed) {
    std::lock_guard lock(mutex_);
    if (!execute("BEGIN") || !execute(kClearSeed)) {
        return Status::fail(sqlite3_errmsg(db_.get()));
    }
    if (Status inserted = insertSeed(seed); !inserted) {
        execute("ROLLBACK");
        return inserted;
    }
    return execute("COMMIT") ? Status::ok() : Status::fail(sqlite3_errmsg(db_.get()));
}

Status ServiceDatabase::insertSeed(const SeedData& seed) {
    int position = 0;
    for (const SeedProject& p : seed.projects) {
        SqliteStatement insert(db_.get(), "INSERT INTO projects VALUES (?, ?, ?, ?, ?, ?, ?)");
        if (!insert.bind(1, p.id)
                 .bind(2, std::int64_t{position++})
                 .bind(3, p.type)
                 .bind(4, p.name)
                 .bind(5, p.description)
                 .bind(6, std::int64_t{p.active})
                 .bind(7, JoinFields(p.replyFields))
                 .run()) {
            return Status::fail("project " + p.id + ": " + sqlite3_errmsg(db_.get()));
        }
    }
    for (const SeedUser& u : seed.users) {
        SqliteStatement insert(db_.get(), "INSERT INTO users VALUES (?, ?, ?, ?, ?)");
        if (!insert.bind(1, u.id)
                 .bind(2, u.name)
                 .bind(3, u.password)
                 .bind(4, u.authMethod)
                 .bind(5, JoinFields(u.replyFields))
                 .run()) {
            return Status::fail("user " + u.id + ": " + sqlite3_errmsg(db_.get()));
        }
        std::vector<std::string> projects = u.projects;
        if (projects.empty()) {
            for (const SeedProject& p : seed.projects) {
                projects.push_back(p.id);
            }
        }
        for (const std::string& projectId : projects) {
            SqliteStatement member(db_.get(), "INSERT INTO memberships VALUES (?, ?)");
            if (!member.bind(1, u.id).bind(2, projectId).run()) {
                return Status::fail("user " + u.id + " in project " + projectId + ": " +
                                    sqlite3_errmsg(db_.get()));
            }
        }
    }
    for (const SeedTask& t : seed.tasks) {
        SqliteStatement insert(db_.get(),
                               "INSERT INTO tasks (id, project_id, name, always_active) "
                               "VALUES (?, ?, ?, ?)");
        if (!insert.bind(1, t.id)
                 .bind(2, t.projectId)
                 .bind(3, t.name)
                 .bind(4, std::int64_t{t.alwaysActive})
                 .run()) {
            return Status::fail("task " + t.id + ": " + sqlite3_errmsg(db_.get()));
        }
    }
    return Status::ok();
}

std::optional<UserRow> ServiceDatabase::userByName(const std::string& name) const {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_.get(),
                          "SELECT id, name, password, auth_method, reply_fields "
                          "FROM users WHERE name = ?");
    if (!query.bind(1, name).step()) {
        return std::nullopt;
    }
    return ReadUser(query);
}

std::optional<UserRow> ServiceDatabase::userById(const std::string& id) const {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_.get(),
                          "SELECT id, name, password, auth_method, reply_fields "
                          "FROM users WHERE id = ?");
    if (!query.bind(1, id).step()) {
        return std::nullopt;
    }
    return ReadUser(query);
}

Status ServiceDatabase::addSession(const std::string& userId, const std::string& sessionKey,
                                   const std::string& signingKey, std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteStatement insert(db_.get(),
                           "INSERT INTO sessions (user_id, session_key, signing_key, "
                           "started) VALUES (?, ?, ?, ?)");
    if (!insert.bind(1, userId).bind(2, sessionKey).bind(3, signingKey).bind(4, now).run()) {
        return Status::fail(sqlite3_errmsg(db_.get()));
    }
    return Status::ok();
}

std::vector<std::string> ServiceDatabase::openSigningKeys(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_.get(),
                          "SELECT signing_key FROM sessions WHERE user_id = ? AND "
                          "ended IS NULL ORDER BY id DESC");
    query.bind(1, userId);
    std::vector<std::string> keys;
    while (query.step()) {
        keys.push_back(query.text(0));
    }
    return keys;
}

int ServiceDatabase::endSessions(const std::string& userId, const std::string& tag,
                                 std::int64_t now) {
    std::lock_guard lock(mutex_);
    SqliteStatement update(db_.get(),
                           "UPDATE sessions SET ended = ? WHERE user_id = ? AND ended IS NULL AND "
                           "substr(session_key, 1, 3) || substr(session_key, -3, 3) = ?");
    if (!update.bind(1, now).bind(2, userId).bind(3, tag).run()) {
        return 0;
    }
    return sqlite3_changes(db_.get());
}

std::vector<ProjectRow> ServiceDatabase::projectsOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_.get(), std::string("SELECT ") + kProjectColumns +
                                         " FROM projects p JOIN memberships m ON m.project_id = "
                                         "p.id WHERE m.user_id = ? ORDER BY p.position");
    query.bind(1, userId);
    std::vector<ProjectRow> projects;
    while (query.step()) {
        projects.push_back(ReadProject(query));
    }
    return projects;
}

std::optional<ProjectRow> ServiceDatabase::project(const std::string& id) const {
    std::lock_guard lock(mutex_);
    SqliteStatement query(
        db_.get(), std::string("SELECT ") + kProjectColumns + " FROM projects p WHERE p.id = ?");
    if (!query.bind(1, id).step()) {
        return std::nullopt;
    }
    return ReadProject(query);
}

bool ServiceDatabase::isMember(const std::string& userId, const std::string& projectId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_.get(),
                          "SELECT 1 FROM memberships WHERE user_id = ? AND project_id = ?");
    return query.bind(1, userId).bind(2, projectId).step();
}

std::vector<TaskRow> ServiceDatabase::tasksOf(const std::string& projectId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_.get(),
                          "SELECT id, name, always_active FROM tasks WHERE project_id "
                          "= ? ORDER BY position");
    query.bind(1, projectId);
    std::vector<TaskRow> tasks;
    while (query.step()) {
        tasks.push_back({query.text(0), query.text(1), query.integer(2) != 0});
    }
    return tasks;
}

Result<std::string> ServiceDatabase::addTask(const std::string& projectId,
                                             const std::string& name) {
    std::lock_guard lock(mutex_);
    SqliteStatement next(db_.get(), "SELECT COALESCE(MAX(CAST(id AS INTEGER)), 0) + 1 FROM tasks");
    if (!next.step()) {
        return Result<std::string>::fail(sqlite3_errmsg(db_.get()));
    }
    const std::string id = std::to_string(next.integer(0));
    SqliteStatement insert(db_.get(),
                           "INSERT INTO tasks (id, project_id, name, always_active) "
                           "VALUES (?, ?, ?, 0)");
    if (!insert.bind(1, id).bind(2, projectId).bind(3, name).run()) {
        return Result<std::string>::fail(sqlite3_errmsg(db_.get()));
    }
    return id;
}

void ServiceDatabase::logRequest(const RequestLogEntry& e) {
    std::lock_guard lock(mutex_);
    SqliteStatement insert(
        db_.get(),
        "INSERT INTO requests (received, remote, path, action, body, "
        "http_status, reply, fault, user_id) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, e.received)
        .bind(2, e.remote)
        .bind(3, e.path)
        .bind(4, e.action)
        .bind(5, e.body)
        .bind(6, std::int64_t{e.httpStatus})
        .bind(7, e.reply)
        .bind(8, e.fault)
        .bind(9, FormBody(e.body).value("userid"))
        .run();
}

bool ServiceDatabase::addNetworkReport(const NetworkReport& report) {
    std::lock_guard lock(mutex_);
    SqliteStatement insert(db_.get(),
                           "INSERT INTO network_reports (user_id, bits_per_second, log_time, "
                           "received) VALUES (?, ?, ?, ?)");
    return insert.bind(1, report.userId)
        .bind(2, report.bitsPerSecond)
        .bind(3, report.logTime)
        .bind(4, report.received)
        .run();
}

std::vector<NetworkReport> ServiceDatabase::networkReports(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_.get(),
                          "SELECT user_id, bits_per_second, log_time, received FROM "
                          "network_reports WHERE user_id = ? ORDER BY id");
    query.bind(1, userId);
    std::vector<NetworkReport> reports;
    while (query.step()) {
        reports.push_back({query.text(0), query.integer(1), query.integer(2), query.integer(3)});
    }
    return reports;
}

std::vector<RequestLogEntry> ServiceDatabase::requestsOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement query(db_.get(),
                          "SELECT received, remote, path, action, body, http_status, reply, "
                          "fault FROM requests WHERE user_id = ? ORDER BY id");
    query.bind(1, userId);
    std::vector<RequestLogEntry> entries;
    while (query.step()) {
        entries.push_back({query.integer(0), query.text(1), query.text(2), query.text(3),
                           query.text(4), static_cast<int>(query.integer(5)), query.text(6),
                           query.text(7)});
    }
    return entries;
}

}  // namespace tx::dev

#include "devservice/logged_time_store.h"

#include "foundation/decimal_number.h"

namespace tx::dev {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS screen_records (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT,
    project_id TEXT, activity_id TEXT, log_time INTEGER, my_time TEXT, file_id TEXT, crc32 TEXT,
    server_signature TEXT, activity_description TEXT, screensaver INTEGER, cache_ok INTEGER,
    activity_digest_ok INTEGER, times_received INTEGER, images_uploaded INTEGER, n_try TEXT,
    session TEXT, sequence TEXT, has_video TEXT, has_thumbnail INTEGER, capture_disabled INTEGER,
    activity_xml TEXT, operation_xml TEXT, auxiliary_xml TEXT, received INTEGER,
    UNIQUE (user_id, log_time));
CREATE TABLE IF NOT EXISTS activity_items (record_id INTEGER, position INTEGER, timestamp TEXT,
    keystrokes TEXT, mouse_clicks TEXT, app_name TEXT, app_path TEXT, interval TEXT,
    idle_flag TEXT);
CREATE TABLE IF NOT EXISTS user_operations (record_id INTEGER, position INTEGER, timestamp TEXT,
    action TEXT, notes TEXT);
CREATE TABLE IF NOT EXISTS auxiliary_listings (record_id INTEGER, position INTEGER,
    timestamp TEXT, file_id TEXT);
CREATE TABLE IF NOT EXISTS auxiliary_images (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT,
    file_id TEXT, taken INTEGER, project_id TEXT, has_video INTEGER, received INTEGER,
    times_received INTEGER, UNIQUE (user_id, file_id));
CREATE TABLE IF NOT EXISTS offline_periods (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT,
    project_id TEXT, activity_id TEXT, from_time INTEGER, to_time INTEGER, note TEXT);
)sql";

constexpr const char* kRecordColumns =
    "id, user_id, project_id, activity_id, log_time, file_id, crc32, server_signature, "
    "activity_description, screensaver, cache_ok, activity_digest_ok, times_received, "
    "images_uploaded";

StoredScreenRecord ReadRecord(const SqliteStatement& row) {
    StoredScreenRecord record;
    record.id = std::to_string(row.integer(0));
    record.userId = row.text(1);
    record.projectId = row.text(2);
    record.activityId = row.text(3);
    record.logTime = row.integer(4);
    record.fileId = row.text(5);
    record.crc32 = row.text(6);
    record.serverSignature = row.text(7);
    record.activityDescription = row.text(8);
    record.screensaver = row.integer(9) != 0;
    record.cacheOk = row.integer(10) != 0;
    record.activityDigestOk = row.integer(11) != 0;
    record.timesReceived = static_cast<int>(row.integer(12));
    record.imagesUploaded = row.integer(13) != 0;
    return record;
}

}  // namespace

Result<std::unique_ptr<LoggedTimeStore>> LoggedTimeStore::Open(const std::string& path) {
    SqliteHandle handle = OpenSqlite(path);
    if (!handle) {
        return Result<std::unique_ptr<LoggedTimeStore>>::fail("cannot open the database " + path);
    }
    if (sqlite3_exec(handle.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return Result<std::unique_ptr<LoggedTimeStore>>::fail(
            "cannot create the logged time tables in " + path);
    }
    return std::unique_ptr<LoggedTimeStore>(new LoggedTimeStore(std::move(handle)));
}

bool LoggedTimeStore::execute(const char* sql) {
    return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Result<LoggedTimeStore::Received> LoggedTimeStore::addScreenRecord(
    const ScreenRecordRequest& request, bool activityDigestOk, std::int64_t now,
    const std::string& serverSignature) {
    const std::optional<std::int64_t> logTime = DecimalNumber<std::int64_t>(request.logTime);
    if (!logTime) {
        return Result<Received>::fail("logtime is not a number");
    }
    std::lock_guard lock(mutex_);
    if (std::optional<StoredScreenRecord> known = recordAt(request.userId, *logTime)) {
        if (Status counted = countReceipt(*known); !counted) {
            return counted.error();
        }
        return Received{std::move(*known), true};
    }
    if (!execute("BEGIN IMMEDIATE")) {
        return Result<Received>::fail(sqlite3_errmsg(db_.get()));
    }
    Result<StoredScreenRecord> record =
        insertRecord(request, *logTime, activityDigestOk, now, serverSignature);
    Status done = record.status();
    if (done) {
        done = insertHistories(record->id, request);
    }
    if (!done || !execute("COMMIT")) {
        const std::string why = done ? sqlite3_errmsg(db_.get()) : done.message();
        execute("ROLLBACK");
        return Result<Received>::fail(why);
    }
    return Received{std::move(record).value(), false};
}

std::optional<StoredScreenRecord> LoggedTimeStore::recordAt(const std::string& userId,
                                                            std::int64_t logTime) const {
    SqliteStatement select(db_.get(),
                           std::string("SELECT ") + kRecordColumns +
                               " FROM screen_records WHERE user_id = ? AND log_time = ?");
    select.bind(1, userId).bind(2, logTime);
    if (!select.step()) {
        return std::nullopt;
    }
    return ReadRecord(select);
}

Status LoggedTimeStore::countReceipt(StoredScreenRecord& record) {
    SqliteStatement update(db_.get(),
                           "UPDATE screen_records SET times_received = times_received + 1 "
                           "WHERE id = ?");
    if (!update.bind(1, std::stoll(record.id)).run()) {
        return Status::fail(sqlite3_errmsg(db_.get()));
    }
    ++record.timesReceived;
    return Status::ok();
}

Result<StoredScreenRecord> LoggedTimeStore::insertRecord(const ScreenRecordRequest& request,
                                                         std::int64_t logTime,
                                                         bool activityDigestOk, std::int64_t now,
                                                         const std::string& serverSignature) {
    SqliteStatement insert(
        db_.get(),
        "INSERT INTO screen_records (user_id, project_id, activity_id, log_time, my_time, "
        "file_id, crc32, server_signature, activity_description, screensaver, cache_ok, "
        "activity_digest_ok, times_received, images_uploaded, n_try, session, sequence, "
        "has_video, has_thumbnail, capture_disabled, activity_xml, operation_xml, auxiliary_xml, "
        "received) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
        "?)");
    insert.bind(1, request.userId)
        .bind(2, request.projectId)
        .bind(3, request.activityId)
        .bind(4, logTime)
        .bind(5, request.myTime)
        .bind(6, request.fileId)
        .bind(7, request.crc32)
        .bind(8, serverSignature)
        .bind(9, request.activityDescription)
        .bind(10, std::int64_t{request.screensaver})
        .bind(11, std::int64_t{request.isCacheOk == "1"})
        .bind(12, std::int64_t{activityDigestOk})
        .bind(13, request.nTry)
        .bind(14, request.session)
        .bind(15, request.sequence)
        .bind(16, request.hasVideo)
        .bind(17, std::int64_t{request.hasThumbnail})
        .bind(18, std::int64_t{request.captureDisabled})
        .bind(19, request.activityHistoryXml)
        .bind(20, request.userOperationHistoryXml)
        .bind(21, request.auxiliaryHistoryXml)
        .bind(22, now);
    if (!insert.run()) {
        return Result<StoredScreenRecord>::fail(sqlite3_errmsg(db_.get()));
    }
    std::optional<StoredScreenRecord> stored = recordAt(request.userId, logTime);
    if (!stored) {
        return Result<StoredScreenRecord>::fail("the new screen record cannot be read back");
    }
    return std::move(*stored);
}

Status LoggedTimeStore::insertHistories(const std::string& recordId,
                                        const ScreenRecordRequest& request) {
    const std::int64_t id = std::stoll(recordId);
    std::int64_t position = 0;
    for (const ActivityItem& item : request.activities) {
        SqliteStatement insert(db_.get(),
                               "INSERT INTO activity_items VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        if (!insert.bind(1, id)
                 .bind(2, position++)
                 .bind(3, item.timestamp)
                 .bind(4, item.keystrokes)
                 .bind(5, item.mouseClicks)
                 .bind(6, item.appName)
                 .bind(7, item.appPath)
                 .bind(8, item.interval)
                 .bind(9, item.idleFlag)
                 .run()) {
            return Status::fail(sqlite3_errmsg(db_.get()));
        }
    }
    position = 0;
    for (const UserOperation& item : request.userOperations) {
        SqliteStatement insert(db_.get(), "INSERT INTO user_operations VALUES (?, ?, ?, ?, ?)");
        if (!insert.bind(1, id)
                 .bind(2, position++)
                 .bind(3, item.timestamp)
                 .bind(4, item.action)
                 .bind(5, item.notes)
                 .run()) {
            return Status::fail(sqlite3_errmsg(db_.get()));
        }
    }
    position = 0;
    for (const AuxiliaryListing& item : request.auxiliaryScreenshots) {
        SqliteStatement insert(db_.get(), "INSERT INTO auxiliary_listings VALUES (?, ?, ?, ?)");
        if (!insert.bind(1, id)
                 .bind(2, position++)
                 .bind(3, item.timestamp)
                 .bind(4, item.fileId)
                 .run()) {
            return Status::fail(sqlite3_errmsg(db_.get()));
        }
    }
    return Status::ok();
}

std::optional<StoredScreenRecord> LoggedTimeStore::findRecord(
    const std::string& userId, const std::string& fileOrRecordId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.get(),
                           std::string("SELECT ") + kRecordColumns +
                               " FROM screen_records WHERE user_id = ? AND (file_id = ? OR "
                               "(file_id = '' AND CAST(id AS TEXT) = ?)) ORDER BY id DESC");
    select.bind(1, userId).bind(2, fileOrRecordId).bind(3, fileOrRecordId);
    if (!select.step()) {
        return std::nullopt;
    }
    return ReadRecord(select);
}

Status LoggedTimeStore::markImagesUploaded(const std::string& recordId) {
    std::lock_guard lock(mutex_);
    SqliteStatement update(db_.get(), "UPDATE screen_records SET images_uploaded = 1 WHERE id = ?");
    if (!update.bind(1, std::stoll(recordId)).run()) {
        return Status::fail(sqlite3_errmsg(db_.get()));
    }
    return Status::ok();
}

std::vector<StoredScreenRecord> LoggedTimeStore::recordsOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.get(), std::string("SELECT ") + kRecordColumns +
                                          " FROM screen_records WHERE user_id = ? "
                                          "ORDER BY log_time DESC");
    select.bind(1, userId);
    std::vector<StoredScreenRecord> records;
    while (select.step()) {
        records.push_back(ReadRecord(select));
    }
    return records;
}

std::vector<ActivityItem> LoggedTimeStore::activitiesOf(const std::string& recordId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.get(),
                           "SELECT timestamp, keystrokes, mouse_clicks, app_name, app_path, "
                           "interval, idle_flag FROM activity_items WHERE record_id = ? "
                           "ORDER BY position");
    select.bind(1, std::stoll(recordId));
    std::vector<ActivityItem> items;
    while (select.step()) {
        items.push_back({select.text(0), select.text(1), select.text(2), select.text(3),
                         select.text(4), select.text(5), select.text(6)});
    }
    return items;
}

std::vector<UserOperation> LoggedTimeStore::operationsOf(const std::string& recordId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.get(),
                           "SELECT timestamp, action, notes FROM user_operations "
                           "WHERE record_id = ? ORDER BY position");
    select.bind(1, std::stoll(recordId));
    std::vector<UserOperation> items;
    while (select.step()) {
        items.push_back({select.text(0), select.text(1), select.text(2)});
    }
    return items;
}

Status LoggedTimeStore::addOfflinePeriod(const OfflinePeriod& period) {
    std::lock_guard lock(mutex_);
    SqliteStatement insert(db_.get(),
                           "INSERT INTO offline_periods (user_id, project_id, activity_id, "
                           "from_time, to_time, note) VALUES (?, ?, ?, ?, ?, ?)");
    if (!insert.bind(1, period.userId)
             .bind(2, period.projectId)
             .bind(3, period.activityId)
             .bind(4, period.from)
             .bind(5, period.to)
             .bind(6, period.note)
             .run()) {
        return Status::fail(sqlite3_errmsg(db_.get()));
    }
    return Status::ok();
}

std::vector<OfflinePeriod> LoggedTimeStore::offlinePeriodsOf(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    SqliteStatement select(db_.get(),
                           "SELECT user_id, project_id, activity_id, from_time, to_time, note "
                           "FROM offline_periods WHERE user_id = ? ORDER BY from_time DESC");
    select.bind(1, userId);
    std::vector<OfflinePeriod> periods;
    while (select.step()) {
        periods.push_back({select.text(0), select.text(1), select.text(2), select.integer(3),
                           select.integer(4), select.text(5)});
    }
    return periods;
}

}  // namespace tx::dev

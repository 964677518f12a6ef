#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devservice/screen_record_request.h"
#include "devservice/sqlite_statement.h"
#include "platform/result.h"

namespace tx::dev {

// A screen record as the service keeps it.
struct StoredScreenRecord {
    std::string id;
    std::string userId;
    std::string projectId;
    std::string activityId;
    std::int64_t logTime = 0;
    std::string fileId;
    std::string crc32;
    std::string serverSignature;
    std::string activityDescription;
    bool screensaver = false;
    bool cacheOk = false;
    bool activityDigestOk = false;
    int timesReceived = 0;
    bool imagesUploaded = false;
};

// An auxiliary screenshot the user uploaded; the screen record that lists its file id may come
// before or after it.
struct AuxiliaryImage {
    std::string userId;
    std::string fileId;
    // The time stamp in its file id, "<user id>_<taken>".
    std::int64_t taken = 0;
    std::string projectId;
    bool hasVideo = false;
    std::int64_t received = 0;
    int timesReceived = 0;
};

// A period the user added as offline time on the web page.
struct OfflinePeriod {
    std::string userId;
    std::string projectId;
    std::string activityId;
    std::int64_t from = 0;
    std::int64_t to = 0;
    std::string note;
};

// The time users logged: screen records with their activity items, user operations and listed
// auxiliary screenshots, the uploaded auxiliary screenshots, and offline periods, in the
// service's SQLite file. Safe to use from the server's worker threads.
class LoggedTimeStore {
  public:
    static Result<std::unique_ptr<LoggedTimeStore>> Open(const std::string& path);

    // Stores a received screen record and its histories, with `serverSignature`. A record the
    // user sent before for the same log time (its reply was lost) is not stored twice: it keeps
    // its id and signature and counts one more receipt.
    struct Received {
        StoredScreenRecord record;  // as stored
        bool repeated = false;
    };
    Result<Received> addScreenRecord(const ScreenRecordRequest& request, bool activityDigestOk,
                                     std::int64_t now, const std::string& serverSignature);

    // The user's record whose id or file id is `fileOrRecordId`.
    std::optional<StoredScreenRecord> findRecord(const std::string& userId,
                                                 const std::string& fileOrRecordId) const;
    Status markImagesUploaded(const std::string& recordId);
    // The user's records, newest log time first.
    std::vector<StoredScreenRecord> recordsOf(const std::string& userId) const;
    std::vector<ActivityItem> activitiesOf(const std::string& recordId) const;
    std::vector<UserOperation> operationsOf(const std::string& recordId) const;
    // The auxiliary screenshots the record lists, in its order.
    std::vector<AuxiliaryListing> auxiliaryListingsOf(const std::string& recordId) const;

    // Keeps an uploaded auxiliary screenshot; one uploaded again (its answer was lost) replaces
    // the first and counts one more receipt.
    Status addAuxiliaryImage(const AuxiliaryImage& image);
    // The user's auxiliary screenshots, oldest first.
    std::vector<AuxiliaryImage> auxiliaryImagesOf(const std::string& userId) const;

    Status addOfflinePeriod(const OfflinePeriod& period);
    std::vector<OfflinePeriod> offlinePeriodsOf(const std::string& userId) const;

  private:
    explicit LoggedTimeStore(SqliteHandle db) : db_(std::move(db)) {}
    std::optional<StoredScreenRecord> recordAt(const std::string& userId,
                                               std::int64_t logTime) const;
    Result<StoredScreenRecord> insertRecord(const ScreenRecordRequest& request,
                                            std::int64_t logTime, bool activityDigestOk,
                                            std::int64_t now, const std::string& serverSignature);
    Status insertHistories(const std::string& recordId, const ScreenRecordRequest& request);
    Status countReceipt(StoredScreenRecord& record);
    bool execute(const char* sql);

    SqliteHandle db_;
    mutable std::mutex mutex_;
};

}  // namespace tx::dev

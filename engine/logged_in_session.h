#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>
#include <string>

#include "protocol/request_sender.h"
#include "protocol/session_services.h"
#include "protocol/storage_credentials_request.h"
#include "queue/cache_sender_session.h"
#include "queue/record_session.h"
#include "queue/screen_record_hooks.h"
#include "queue/upload_session.h"
#include "queue/upload_worker_file.h"

namespace tx {

class ActivityHistoryDocument;
class Clock;
class DiagnosticLogs;
class ProjectState;
class ConfigStore;
struct SessionOptions;

// What the logged-in session reads and tells, for the parts that run beside it.
struct LoggedInSessionParts {
    // Signs the refreshes of storage credentials and put addresses.
    SessionServices services;
    ActivityHistoryDocument& history;
    // The last screen record reply's multiple screenshots option.
    const ProjectState& projects;
    DiagnosticLogs& logs;
    const ConfigStore& config;
    // The machine's clock, for the upload worker's file.
    const Clock& clock;
    // The cache sender's wake-up after a record was stored.
    std::function<void()> wakeSender;
    // A cache sender reply with status "9", and an application exception with a record.
    std::function<void(std::string_view reply)> showSystemMessage;
    std::function<void(int code, const std::string& message, bool refreshTasks)>
        applicationException;
    std::string imageFolder;
    std::string dataFolder;
    // This month's screen-record trace.
    std::function<std::string()> screenRecordTracePath;
    // Whether the upload worker is still in use: its trackers switch it off when it cannot be
    // started or went down too often. None: the login's option alone decides.
    std::function<bool()> uploadWorkerInUse;
    // The service refused a record for a session it does not know (sender thread).
    std::function<void()> sessionUnknown;
};

// The values of the logged-in session as the record builder, the cache sender and the image
// uploads read them: copied from the login once it succeeded, cleared at logout. The sender and
// record threads read them while the session's loop changes them, so every value is read and
// written under one lock.
class LoggedInSession final : public RecordSession,
                              public ScreenRecordHooks,
                              public CacheSenderSession,
                              public UploadSession,
                              public UploadWorkerSession {
  public:
    explicit LoggedInSession(LoggedInSessionParts parts) : p_(std::move(parts)) {}

    // A login succeeded with `options` at `target`; the record sequence starts at 1.
    void loggedIn(const SessionOptions& options, const std::string& sessionKey,
                  const RequestTarget& target);
    // After logout nothing more is sent until the next login.
    void loggedOut();
    // Slots counted this session (each log time once).
    int slotsLogged() const;

    // RecordSession
    RecordSessionValues recordValues() const override;
    void advanceRecordSequence() override;
    // ScreenRecordHooks
    void slotLogged(const SlotValues& slot) override;
    void recordStored() override;
    // CacheSenderSession
    std::string loggedInUserId() const override;
    RequestTarget requestTarget() const override;
    bool useUploadWorker() const override;
    bool uploadUseProcess() const override;
    void showSystemMessage(std::string_view reply) override;
    void applicationException(int code, const std::string& message, bool needRefreshTasks) override;
    void sessionUnknownToService() override;
    // UploadSession
    bool debugMode() const override;
    bool mainLogOn() const override;
    bool saveImages() const override;
    int directUploadVersion() const override;
    StorageCredentials storageCredentials() const override;
    bool refreshStorageCredentials() override;
    bool refreshPutAddresses(UploadData& upload) override;
    std::string screenRecordTracePath() const override;
    // UploadWorkerSession
    UploadWorkerFileValues workerFileValues(const std::string& uploadUrl) const override;

  private:
    LoggedInSessionParts p_;
    mutable std::mutex mutex_;
    RecordSessionValues values_;
    RequestTarget target_;
    bool uploadWorker_ = false;
    bool uploadUseProcess_ = true;
    int directUploadVersion_ = 1;
    StorageCredentials credentials_;
    // Counts logins and logouts: a refresh that returns after either keeps nothing.
    uint64_t generation_ = 0;
    std::set<int64_t> loggedSlots_;
};

}  // namespace tx

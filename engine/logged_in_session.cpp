#include "engine/logged_in_session.h"

#include "engine/activity_history_document.h"
#include "foundation/config_keys.h"
#include "foundation/config_store.h"
#include "foundation/diagnostic_logs.h"
#include "platform/clock.h"
#include "protocol/project_state.h"
#include "protocol/put_addresses_request.h"
#include "protocol/session_options.h"

namespace tx {

void LoggedInSession::loggedIn(const SessionOptions& options, const std::string& sessionKey,
                               const RequestTarget& target) {
    std::lock_guard lock(mutex_);
    ++generation_;
    values_.userId = options.userId;
    values_.sessionKey = sessionKey;
    values_.sequence = 1;
    values_.activityInterval = options.activityHistoryInterval;
    target_ = target;
    uploadWorker_ = options.uploadTracker;
    uploadUseProcess_ = options.uploadUseProcess;
    directUploadVersion_ = options.directUploadVersion;
    credentials_ = {options.bucketKey,
                    {options.bucketName0, options.bucketName1, options.bucketName2}};
}

void LoggedInSession::loggedOut() {
    std::lock_guard lock(mutex_);
    ++generation_;
    values_.userId.clear();
    values_.sessionKey.clear();
    credentials_ = {};
}

int LoggedInSession::slotsLogged() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(loggedSlots_.size());
}

RecordSessionValues LoggedInSession::recordValues() const {
    std::lock_guard lock(mutex_);
    RecordSessionValues values = values_;
    values.multipleScreenshots = p_.projects.multipleScreenshots();
    return values;
}

void LoggedInSession::advanceRecordSequence() {
    std::lock_guard lock(mutex_);
    ++values_.sequence;
}

// A slot whose save failed comes again with the same log time: it is counted once.
void LoggedInSession::slotLogged(const SlotValues& slot) {
    {
        std::lock_guard lock(mutex_);
        if (!loggedSlots_.insert(slot.logTime).second) {
            return;
        }
    }
    (void)p_.history.addSlot({slot.project, slot.task, slot.logTime, false});
}

void LoggedInSession::recordStored() {
    if (p_.wakeSender) {
        p_.wakeSender();
    }
}

std::string LoggedInSession::loggedInUserId() const {
    std::lock_guard lock(mutex_);
    return values_.userId;
}

RequestTarget LoggedInSession::requestTarget() const {
    std::lock_guard lock(mutex_);
    return target_;
}

bool LoggedInSession::useUploadWorker() const {
    {
        std::lock_guard lock(mutex_);
        if (!uploadWorker_) {
            return false;
        }
    }
    return !p_.uploadWorkerInUse || p_.uploadWorkerInUse();
}

bool LoggedInSession::uploadUseProcess() const {
    std::lock_guard lock(mutex_);
    return uploadUseProcess_;
}

void LoggedInSession::showSystemMessage(std::string_view reply) {
    if (p_.showSystemMessage) {
        p_.showSystemMessage(reply);
    }
}

void LoggedInSession::sessionUnknownToService() {
    if (p_.sessionUnknown) {
        p_.sessionUnknown();
    }
}

void LoggedInSession::applicationException(int code, const std::string& message,
                                           bool needRefreshTasks) {
    if (p_.applicationException) {
        p_.applicationException(code, message, needRefreshTasks);
    }
}

bool LoggedInSession::debugMode() const {
    return p_.logs.debugMode();
}

bool LoggedInSession::mainLogOn() const {
    return p_.logs.mainLogOn();
}

bool LoggedInSession::saveImages() const {
    return p_.config.read(cfg::kImageLoggingOn) == "1";
}

int LoggedInSession::directUploadVersion() const {
    std::lock_guard lock(mutex_);
    return directUploadVersion_;
}

StorageCredentials LoggedInSession::storageCredentials() const {
    std::lock_guard lock(mutex_);
    return credentials_;
}

// The request runs without the lock; credentials it brings back after a logout (or a new
// login) belong to a session that is over and are dropped.
bool LoggedInSession::refreshStorageCredentials() {
    StorageCredentials fresh;
    RequestTarget target;
    uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        fresh = credentials_;
        target = target_;
        generation = generation_;
    }
    if (!doRefreshSSSC(p_.services, target, fresh)) {
        return false;
    }
    std::lock_guard lock(mutex_);
    if (generation != generation_) {
        return false;
    }
    credentials_ = fresh;
    return true;
}

bool LoggedInSession::refreshPutAddresses(UploadData& upload) {
    PutAddresses addresses{upload.puturl_1, upload.puturl_2, upload.puturl_3};
    if (!GetPutUrls(p_.services, requestTarget(), upload.screenrecordid, addresses)) {
        return false;
    }
    upload.puturl_1 = addresses[0];
    upload.puturl_2 = addresses[1];
    upload.puturl_3 = addresses[2];
    return true;
}

std::string LoggedInSession::screenRecordTracePath() const {
    return p_.screenRecordTracePath ? p_.screenRecordTracePath() : std::string();
}

UploadWorkerFileValues LoggedInSession::workerFileValues(const std::string& uploadUrl) const {
    UploadWorkerFileValues values;
    values.uploadType = uploadUrl == "not_applicable" ? 1 : 2;
    values.directUploadVersion = directUploadVersion();
    values.userId = loggedInUserId();
    values.myTime = p_.clock.wallSeconds();
    values.credentials = storageCredentials();
    values.imageFolder = p_.imageFolder;
    values.dataFolder = p_.dataFolder;
    values.imageLogging = saveImages();
    values.uploadUrl = uploadUrl;
    return values;
}

}  // namespace tx

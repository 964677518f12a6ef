#include "queue/add_screen_request.h"

#include <algorithm>
#include <cstdint>

#include "foundation/config_values.h"
#include "foundation/safe_token.h"
#include "foundation/url_encode.h"
#include "foundation/utf8_sequence.h"
#include "protocol/redaction.h"
#include "protocol/reply_fields.h"
#include "protocol/session_post.h"
#include "queue/add_screen_record_body.h"
#include "queue/cache_digest.h"
#include "queue/refused_for_good.h"
#include "queue/request_integrity.h"

namespace tx {
namespace {

constexpr std::string_view kFunction = "[DoAddScreenRequest]";
constexpr std::size_t kShownDocumentCharacters = 1024;
// The reason of a refusal of a request signed with a session the service does not know.
constexpr std::string_view kSessionUnknownReason = "400101";
// Exception codes above this one are application exceptions.
constexpr int64_t kLowestApplicationException = 100000;

// The first `count` characters of UTF-8 text.
std::string_view LeadingCharacters(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) {
        pos += DecodeUtf8At(text, pos).length;
    }
    return text.substr(0, pos);
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

std::string TrueFalse(bool value) {
    return value ? "TRUE" : "FALSE";
}

}  // namespace

struct AddScreenRequest::Sending {
    StoredRequest record;
    bool captureScreen = true;
    AddScreenRecordSending values;
};

AddScreenOutcome AddScreenRequest::DoAddScreenRequest(const LoadedRequest& loaded,
                                                      const std::string& userId) {
    Logger& log = parts_.services.log;
    const StoredRequest& record = loaded.request;
    if (record.userId != userId) {
        const std::string line =
            "Found cache node that does not belong to the user, (cache mode userid=" +
            record.userId + ", my userid=" + userId + ")";
        log.debugTrace(kFunction, line);
        log.main("[CacheThread]", line);
        AddScreenOutcome outcome;
        outcome.otherUser = true;
        return outcome;
    }
    Sending sending;
    sending.record = record;
    readRecord(loaded, sending);
    const std::string authText = AddScreenRecordAuthText(record, sending.values);
    const Result<std::string> auth = parts_.services.session.Authenticate(authText);
    if (!auth) {
        refused(sending, "", "cannot sign: " + auth.message());
        AddScreenOutcome outcome;
        outcome.captureScreen = sending.captureScreen;
        return outcome;
    }
    log.debugTrace("Digest", "StrToEncrypt=" + authText + " Auth=***");
    if (!sending.captureScreen) {
        log.debugTrace(kFunction, "Screenshot Capture is disabled by the server");
    }
    const HttpResult result =
        post(sending, AddScreenRecordBody(record, sending.values, auth.value()));
    if (RefusedForGood(result.httpStatus)) {
        return refusedForGood(sending, result);
    }
    AddScreenOutcome outcome;
    outcome.captureScreen = sending.captureScreen;
    if (!result.ok) {
        transportFailed(sending, result);
        return outcome;
    }
    const std::string& reply = result.reply;
    const std::string status = FindField(reply, "statuscode");
    log.debugTrace("DoAddScreenRequest", "Receive Reply: " + RedactSecrets(reply));
    log.trace("DoAddScreenRequest", "Receive status from server: " + status);
    const std::string exception = FindField(reply, "exception_code");
    if (!exception.empty()) {
        log.debugTrace("DoAddScreenRequest", "Exception Code: " + exception);
    }
    if (status == "9") {
        parts_.session.showSystemMessage(reply);
        return outcome;
    }
    if (status == "0" && FindField(reply, "reason") == kSessionUnknownReason) {
        log.main(kFunction, "The service does not know the session (reason=" +
                                std::string(kSessionUnknownReason) +
                                "): log in again (log_time=" + record.logTime + ")");
        lockFlag_.clear(kFunction, kFunction);
        parts_.session.sessionUnknownToService();
        outcome.sessionUnknown = true;
        return outcome;
    }
    if (status != "1") {
        refused(sending, status, "");
        return outcome;
    }
    handleException(reply);
    return accepted(sending, reply);
}

// Reads the values the body needs and logs what was read. A record whose seal does not match, or
// cannot be computed, is sent all the same, as not intact.
void AddScreenRequest::readRecord(const LoadedRequest& loaded, Sending& sending) {
    Logger& log = parts_.services.log;
    const StoredRequest& record = sending.record;
    log.main("SESSION TRACE", "session=> " + record.session);
    sending.captureScreen = ParseYesNo(record.captureScreen, true);
    log.debugTrace("RetrieveXMLInfo",
                   "Retrieving information from cached xml file "
                   "\n------------ START XML FILE ----------------\n" +
                       std::string(LeadingCharacters(loaded.text, kShownDocumentCharacters)) +
                       "\n ... (content omitted)"
                       "\n------------ END XML FILE ----------------\n"
                       "screenname=" +
                       record.screenName + ", screensaver=" + record.screensaver);
    const std::string text = SignatureTextOf(record);
    const Result<std::string> digest = CacheDigest(text, parts_.cacheKey, parts_.services.codec);
    const std::string recalculated = digest ? digest.value() : "";
    log.debugTrace("Digest",
                   "Recalculated cache digest\nstr=[" + text + "] digest=[" + recalculated + "]");
    sending.values.cacheOk = digest && recalculated == record.cacheDigest;
    log.debugTrace("ComparingCacheDigest(addscreenrecord)",
                   "Recalculating Digest\nxml_digest=[" + record.cacheDigest + "] \nstr=[" + text +
                       "] recalculated_digest=[" + recalculated + "] \nCacheOK=[" +
                       TrueFalse(sending.values.cacheOk) + "]");
    sending.values.myTime = parts_.services.session.MyTime();
    sending.values.tries = tries_.read(record.logTime, TryKind::ScreenRecordSend);
}

HttpResult AddScreenRequest::post(const Sending& sending, const std::string& body) {
    parts_.services.log.trace(kFunction, "Before sending out addscreenrecord request (logtime=" +
                                             sending.record.logTime + ")");
    const RequestTarget target = parts_.session.requestTarget();
    return PostSessionBody(parts_.services, target.address, target.validateCertificate,
                           target.variation == HttpVariation::WinInet,
                           {"DoAddScreenRequest", false}, body);
}

std::string AddScreenRequest::unsuccessfulLine(const StoredRequest& record) const {
    return "add screen unsuccessfully (projectid=" + record.projectId +
           " logtime=" + record.logTime +
           " video=" + Flag(parts_.images.webcamImageExists(record.logTime)) +
           " screensaver=" + record.screensaver;
}

void AddScreenRequest::transportFailed(const Sending& sending, const HttpResult& result) {
    Logger& log = parts_.services.log;
    const StoredRequest& record = sending.record;
    const std::string notes = "failed (log_time=" + record.logTime +
                              ", http_status=" + std::to_string(result.httpStatus) +
                              ", last_error=" + std::to_string(result.errorCode) + ")";
    noteOnce(record, "failed", notes);
    if (parts_.session.requestTarget().variation == HttpVariation::WinInet) {
        // The post itself logged the invalid status line.
        log.main(kFunction, notes);
    } else {
        log.debugTrace(kFunction, "Receive **Invalid Status** (HttpStatus=" +
                                      std::to_string(result.httpStatus) +
                                      " LastError=" + std::to_string(result.errorCode) + ")");
        log.main(kFunction, unsuccessfulLine(record));
    }
    lockFlag_.clear(kFunction, kFunction);
}

// A refusal (status other than "1"), or a record that cannot be signed (`reason`).
void AddScreenRequest::refused(const Sending& sending, const std::string& status,
                               const std::string& reason) {
    Logger& log = parts_.services.log;
    const StoredRequest& record = sending.record;
    tries_.increment(record.logTime, TryKind::ScreenRecordSend);
    log.debugTrace(kFunction, reason.empty() ? "Received Valid status but Status <> 1"
                                             : "Not sent, " + reason);
    log.main(kFunction, unsuccessfulLine(record));
    noteOnce(record, "received",
             "received (log_time=" + record.logTime + ", statuscode=" + status + ")");
    lockFlag_.clear(kFunction, kFunction);
}

// An answer that sending the same record again can never change. It counts as a refusal, and
// after a few the record waits for the next session instead of taking a place in every pass.
AddScreenOutcome AddScreenRequest::refusedForGood(const Sending& sending,
                                                  const HttpResult& result) {
    Logger& log = parts_.services.log;
    const StoredRequest& record = sending.record;
    tries_.increment(record.logTime, TryKind::ScreenRecordSend);
    tries_.increment(record.logTime, TryKind::RecordRefusedForGood);
    const std::string notes = "refused (log_time=" + record.logTime +
                              ", http_status=" + std::to_string(result.httpStatus) + ")";
    log.main(kFunction, "The service refuses the record for good, " + notes);
    noteOnce(record, "refused", notes);
    AddScreenOutcome outcome;
    outcome.captureScreen = sending.captureScreen;
    outcome.stuck =
        tries_.read(record.logTime, TryKind::RecordRefusedForGood) >= kRefusalsBeforeStuck;
    if (outcome.stuck) {
        log.main(kFunction,
                 "The record waits for the next session (log_time=" + record.logTime + ")");
    }
    lockFlag_.clear(kFunction, kFunction);
    return outcome;
}

// One user operation per slot and kind of failure, however often the slot fails.
void AddScreenRequest::noteOnce(const StoredRequest& record, std::string_view what,
                                const std::string& notes) {
    if (tries_.firstNote(record.logTime, what)) {
        parts_.operations.addUserOperation("add_screen", notes);
    }
}

// An application exception that comes with an accepted record.
void AddScreenRequest::handleException(const std::string& reply) {
    const std::string text = FindField(reply, "exception_code");
    const int64_t code = ParseNumber64(text, 0);
    const bool isNumber =
        !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    if (!isNumber || code <= kLowestApplicationException) {
        return;
    }
    parts_.services.log.debugTrace("HandleAppException", "Suspend client program");
    parts_.session.applicationException(
        static_cast<int>(std::min<int64_t>(code, INT32_MAX)),
        CURLEncode::UrlDecode(FindField(reply, "exception_message")),
        ParseYesNo(FindField(reply, "need_refresh_tasks"), false));
}

AddScreenOutcome AddScreenRequest::accepted(const Sending& sending, const std::string& reply) {
    Logger& log = parts_.services.log;
    const StoredRequest& record = sending.record;
    AddScreenOutcome outcome;
    outcome.captureScreen = sending.captureScreen;
    const std::string screenRecordId = FindField(reply, "screenrecordid");
    const bool needsUpload = record.screensaver != "1" && sending.captureScreen;
    if (needsUpload && !IsSafeToken(screenRecordId)) {
        // Without a usable id the images cannot be uploaded: the record is sent again, and the
        // service answers a resent record with the id it gave it.
        refused(sending, "1", "no usable screenrecordid [" + screenRecordId + "]");
        return outcome;
    }
    tries_.remove(record.logTime, TryKind::ScreenRecordSend);
    tries_.remove(record.logTime, TryKind::RecordRefusedForGood);
    tries_.forgetNotes(record.logTime);
    outcome.accepted = true;
    if (record.screensaver == "1") {
        log.debugTrace(kFunction, "Screensaver mode, skip uploading the screen (logtime=" +
                                      record.logTime + ")");
        outcome.screensaver = true;
        return outcome;
    }
    UploadData& upload = outcome.upload;
    upload.userid = record.userId;
    upload.projectid = record.projectId;
    upload.logtime = record.logTime;
    upload.mytime = sending.values.myTime;
    upload.filecrc32 = record.fileCrc32;
    upload.num_of_try = tries_.read(record.logTime, TryKind::Upload);
    upload.iscached = true;
    upload.iscacheok = sending.values.cacheOk;
    upload.screenrecordid = screenRecordId;
    upload.puturl_1 = FindField(reply, "puturl_1");
    upload.puturl_2 = FindField(reply, "puturl_2");
    upload.puturl_3 = FindField(reply, "puturl_3");
    upload.fileid = record.fileId.empty() ? screenRecordId : record.fileId;
    upload.serversig = FindField(reply, "serversig");
    log.trace(kFunction, "ScreenRecordID: " + screenRecordId);
    log.trace(kFunction, upload.puturl_1.empty() ? std::string("No PutUrl available")
                                                 : RedactSecrets("PutUrl1=" + upload.puturl_1 +
                                                                 "\nPutUrl2=" + upload.puturl_2 +
                                                                 "\nPutUrl3=" + upload.puturl_3));
    log.debugTrace(kFunction, "Extract ScreenRecordID=" + screenRecordId);
    log.main("[AddScreen]", "add screen successfully (projectid=" + record.projectId +
                                " screenrecordid=" + screenRecordId + ")");
    applyReplyOptions(record, reply);
    return outcome;
}

// The upload addresses and the project's options that come with an accepted record.
void AddScreenRequest::applyReplyOptions(const StoredRequest& record, const std::string& reply) {
    const std::vector<std::string> addresses =
        parts_.uploadAddresses.replaceFrom(FindField(reply, "uploadurl"));
    std::string line = "Upload URLs=> ";
    for (const std::string& address : addresses) {
        line += address + ", ";
    }
    parts_.services.log.debugTrace("DoAddScreenRequest", line);
    parts_.projects.applyProjectOptions(record.projectId, reply, parts_.services.log);
}

}  // namespace tx

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "devservice/form_body.h"
#include "platform/result.h"

namespace tx::dev {

// One per-minute activity item of a screen record.
struct ActivityItem {
    std::string timestamp;
    std::string keystrokes;
    std::string mouseClicks;
    std::string appName;
    std::string appPath;
    std::string interval;
    std::string idleFlag;
};

// One user operation that travelled with a screen record.
struct UserOperation {
    std::string timestamp;
    std::string action;
    std::string notes;
};

// One auxiliary screenshot a screen record lists: taken since the record before it, uploaded on
// its own under its file id ("<user id>_<time stamp>").
struct AuxiliaryListing {
    std::string timestamp;
    std::string fileId;
};

// An `addscreenrecord` body taken apart. Its values are sent without percent-encoding, and its
// three history sections are XML texts that run up to the next section's name, so they are cut
// out of the raw body rather than read as form fields.
struct ScreenRecordRequest {
    std::string userId;
    std::string projectId;
    std::string activityId;
    std::string logTime;
    std::string myTime;
    std::string crc32;
    std::string isCacheOk;
    std::string nTry;
    std::string session;
    std::string sequence;
    std::string fileId;
    std::string hasVideo;
    bool screensaver = false;
    bool hasThumbnail = true;
    bool captureDisabled = false;
    std::string activityDescription;
    std::string activityDigest;
    std::string activityHistoryXml;
    std::string userOperationHistoryXml;
    std::string auxiliaryHistoryXml;
    std::vector<ActivityItem> activities;
    std::vector<UserOperation> userOperations;
    std::vector<AuxiliaryListing> auxiliaryScreenshots;
};

// Takes an `addscreenrecord` body apart; fails when a required field is missing or a history
// section is not the XML it should be (the auxiliary one may be empty: no auxiliary screenshots).
Result<ScreenRecordRequest> ParseScreenRecordRequest(const FormBody& body);

// The text the activity digest of `items` is computed over: "timestamp:keystrokes:clicks" joined
// with ";".
std::string ActivityDigestText(const std::vector<ActivityItem>& items);

}  // namespace tx::dev

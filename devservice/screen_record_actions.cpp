// The screen record a client sends for every logged slot.

#include <array>

#include "devservice/digests.h"
#include "devservice/dispatcher.h"
#include "devservice/form_codec.h"
#include "devservice/refusal_reasons.h"
#include "devservice/reply_text.h"
#include "devservice/screen_record_request.h"

namespace tx::dev {
namespace {

// The project options a screen record reply carries back when the project has them.
constexpr std::array kProjectOptions = {
    "privacy_options",      "allow_discard_time",        "allow_add_offline", "num_screenshots",
    "multiple_screenshots", "enable_screenshot_capture", "need_blur_image",   "blur_index",
};

void AddProjectOptions(const ProjectRow& project, ReplyText& reply) {
    for (const char* name : kProjectOptions) {
        if (const std::optional<std::string> value = FindField(project.replyFields, name)) {
            reply.add(name, *value);
        }
    }
}

bool ActivityDigestMatches(const ScreenRecordRequest& request, const std::string& cacheKey) {
    return HmacSha1Hex(ActivityDigestText(request.activities), cacheKey) == request.activityDigest;
}

}  // namespace

std::string Dispatcher::addScreenRecord(const FormBody& body, const UserRow& user) {
    const Result<ScreenRecordRequest> request = ParseScreenRecordRequest(body);
    if (!request) {
        return Refusal(kStatusRefused, kReasonBadField);
    }
    const std::optional<ProjectRow> project = db_.project(request->projectId);
    if (!project) {
        return Refusal(kStatusProjectDeleted, "0");
    }
    if (!db_.isMember(user.id, project->id)) {
        return Refusal(kStatusNotInProject, "0");
    }
    const Result<LoggedTimeStore::Received> stored = loggedTime_.addScreenRecord(
        *request, ActivityDigestMatches(*request, settings_.cacheKey), clock_(), randomHex_(40));
    if (!stored) {
        return Refusal(kStatusRefused, kReasonServiceBusy);
    }
    const StoredScreenRecord& record = stored->record;
    ReplyText reply(kStatusOk);
    reply.add("screenrecordid", record.id);
    if (seedValue(user, "puturls", "1") != "0") {
        const std::array<std::string, 3> addresses =
            putAddresses(user, record.fileId.empty() ? record.id : record.fileId);
        for (size_t i = 0; i < addresses.size(); ++i) {
            reply.add("puturl_" + std::to_string(i + 1), UrlEncodeBytes(addresses[i]));
        }
    }
    reply.add("serversig", record.serverSignature)
        .add("uploadurl", seedValue(user, "uploadurl", settings_.ownAddress + "/upload|"));
    AddProjectOptions(*project, reply);
    return reply.text();
}

}  // namespace tx::dev

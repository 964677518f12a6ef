#include "devservice/form_upload_route.h"

#include <array>

#include "devservice/auxiliary_image_keys.h"
#include "devservice/digests.h"
#include "devservice/fault_response.h"
#include "devservice/form_codec.h"
#include "foundation/decimal_number.h"

namespace tx::dev {
namespace {

constexpr const char* kBucket = "form";
// The signature an upload carries when the service never gave one: the client's placeholder.
constexpr const char* kPlaceholderSignature = "serversig_TODO";

// The time stamp of an auxiliary screenshot's file id, "<user id>_<decimal digits>"; none when
// the file id is not one of the user's.
std::optional<std::int64_t> AuxiliaryTimeStamp(const std::string& userId,
                                               const std::string& fileId) {
    const std::string prefix = userId + "_";
    if (userId.empty() || fileId.rfind(prefix, 0) != 0) {
        return std::nullopt;
    }
    const std::string_view digits = std::string_view(fileId).substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    return DecimalNumber<std::int64_t>(digits);
}

}  // namespace

// The text fields of the form, decoded when the client asks for it.
class FormUploadRoute::Fields {
  public:
    explicit Fields(const httplib::Request& request)
        : request_(request), decode_(raw("needurldecode") == "1") {}

    std::string value(const char* name) const {
        return decode_ ? FormDecode(raw(name)) : raw(name);
    }
    // "name=value" of every text field, for the request log.
    std::string summary() const {
        std::string text;
        for (const auto& [name, part] : request_.files) {
            if (part.filename.empty()) {
                text += (text.empty() ? "" : "&") + name + "=" + part.content;
            } else {
                text += (text.empty() ? "" : "&") + name + "=<" +
                        std::to_string(part.content.size()) + " bytes>";
            }
        }
        return text;
    }

  private:
    std::string raw(const char* name) const {
        return request_.has_file(name) ? request_.get_file_value(name).content : std::string();
    }

    const httplib::Request& request_;
    bool decode_;
};

FormUploadRoute::FormUploadRoute(LoggedTimeStore& loggedTime, ObjectStore& objects,
                                 ServiceDatabase& db, FaultInjector& faults,
                                 UploadRequestLog& uploads, ServiceClock clock)
    : loggedTime_(loggedTime),
      objects_(objects),
      db_(db),
      faults_(faults),
      uploads_(uploads),
      clock_(std::move(clock)) {}

void FormUploadRoute::install(httplib::Server& server) {
    // A second address takes the same forms, so that an upload address list can name two
    // addresses of this service and a client's move to the next one shows in the request log.
    for (const char* path : {"/upload", "/upload2"}) {
        server.Post(path, [this](const httplib::Request& request, httplib::Response& response) {
            upload(request, response);
        });
    }
}

void FormUploadRoute::upload(const httplib::Request& request, httplib::Response& response) {
    const Fields fields(request);
    RequestLogEntry entry{
        clock_(), request.remote_addr, request.path, "uploadscreen", fields.summary(), 200, {}, {}};
    const std::optional<FaultAction> fault = faults_.take("uploadscreen");
    if (!fault || ApplyFault(*fault, response, entry)) {
        const auto [status, text] = store(request, fields);
        response.status = status;
        response.set_content(text, "text/plain");
        entry.httpStatus = status;
        entry.reply = text;
    }
    db_.logRequest(entry);
    uploads_.add(request, entry.httpStatus, entry.received);
}

FormUploadRoute::Answer FormUploadRoute::store(const httplib::Request& request,
                                               const Fields& fields) {
    if (!request.is_multipart_form_data()) {
        return {400, "not a multipart form"};
    }
    if (fields.value("action") != "uploadscreen") {
        return {400, "unknown action"};
    }
    const std::optional<StoredScreenRecord> record =
        loggedTime_.findRecord(fields.value("userid"), fields.value("screenrecordid"));
    if (record) {
        return storeSlotImages(request, fields, *record);
    }
    if (fields.value("serversig") == kPlaceholderSignature) {
        return storeAuxiliaryImage(request, fields);
    }
    return {404, "no such screen record"};
}

FormUploadRoute::Answer FormUploadRoute::storeSlotImages(const httplib::Request& request,
                                                         const Fields& fields,
                                                         const StoredScreenRecord& record) {
    if (!DigestsEqual(fields.value("serversig"), record.serverSignature)) {
        return {403, "the server signature does not match"};
    }
    if (!request.has_file("userfile1")) {
        return {400, "no screenshot"};
    }
    const std::string fileId = fields.value("screenrecordid");
    if (!putImages(request, "screen_" + fileId + ".jpg", "video_" + fileId + ".jpg")) {
        return {503, "the image cannot be stored"};
    }
    if (!loggedTime_.markImagesUploaded(record.id)) {
        return {503, "the screen record cannot be updated"};
    }
    return {200, "statuscode=1"};
}

FormUploadRoute::Answer FormUploadRoute::storeAuxiliaryImage(const httplib::Request& request,
                                                             const Fields& fields) {
    const std::string userId = fields.value("userid");
    if (!db_.userById(userId)) {
        return {404, "unknown user"};
    }
    const std::string fileId = fields.value("screenrecordid");
    const std::optional<std::int64_t> taken = AuxiliaryTimeStamp(userId, fileId);
    if (!taken) {
        return {403, "not an auxiliary screenshot of the user"};
    }
    if (!request.has_file("userfile1")) {
        return {400, "no screenshot"};
    }
    if (!putImages(request, AuxiliaryImageKey(fileId), AuxiliaryWebcamKey(fileId))) {
        return {503, "the image cannot be stored"};
    }
    const AuxiliaryImage image{
        userId,   fileId, *taken, fields.value("projectid"), request.has_file("userfile2"),
        clock_(), 1};
    if (!loggedTime_.addAuxiliaryImage(image)) {
        return {503, "the auxiliary screenshot cannot be recorded"};
    }
    return {200, "statuscode=1"};
}

bool FormUploadRoute::putImages(const httplib::Request& request, const std::string& screenKey,
                                const std::string& webcamKey) {
    const std::array<std::pair<const char*, const std::string*>, 2> parts = {
        {{"userfile1", &screenKey}, {"userfile2", &webcamKey}}};
    for (const auto& [part, key] : parts) {
        if (request.has_file(part)) {
            const httplib::MultipartFormData file = request.get_file_value(part);
            if (!objects_.put({kBucket, *key, file.content_type, file.content, clock_()})) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace tx::dev

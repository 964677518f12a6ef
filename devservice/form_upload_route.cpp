#include "devservice/form_upload_route.h"

#include <array>

#include "devservice/digests.h"
#include "devservice/fault_response.h"
#include "devservice/form_codec.h"

namespace tx::dev {
namespace {

constexpr const char* kBucket = "form";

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
                                 ServiceDatabase& db, FaultInjector& faults, ServiceClock clock)
    : loggedTime_(loggedTime),
      objects_(objects),
      db_(db),
      faults_(faults),
      clock_(std::move(clock)) {}

void FormUploadRoute::install(httplib::Server& server) {
    server.Post("/upload", [this](const httplib::Request& request, httplib::Response& response) {
        upload(request, response);
    });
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
}

std::pair<int, std::string> FormUploadRoute::store(const httplib::Request& request,
                                                   const Fields& fields) {
    if (!request.is_multipart_form_data()) {
        return {400, "not a multipart form"};
    }
    if (fields.value("action") != "uploadscreen") {
        return {400, "unknown action"};
    }
    const std::string fileId = fields.value("screenrecordid");
    const std::optional<StoredScreenRecord> record =
        loggedTime_.findRecord(fields.value("userid"), fileId);
    if (!record) {
        return {404, "no such screen record"};
    }
    if (!DigestsEqual(fields.value("serversig"), record->serverSignature)) {
        return {403, "the server signature does not match"};
    }
    if (!request.has_file("userfile1")) {
        return {400, "no screenshot"};
    }
    const std::array<std::pair<const char*, std::string>, 2> parts = {
        {{"userfile1", "screen_" + fileId + ".jpg"}, {"userfile2", "video_" + fileId + ".jpg"}}};
    for (const auto& [part, key] : parts) {
        if (request.has_file(part)) {
            const httplib::MultipartFormData file = request.get_file_value(part);
            if (!objects_.put({kBucket, key, file.content_type, file.content, clock_()})) {
                return {503, "the image cannot be stored"};
            }
        }
    }
    if (!loggedTime_.markImagesUploaded(record->id)) {
        return {503, "the screen record cannot be updated"};
    }
    return {200, "statuscode=1"};
}

}  // namespace tx::dev

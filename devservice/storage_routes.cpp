#include "devservice/storage_routes.h"

#include <string_view>

#include "devservice/digests.h"
#include "devservice/markup_escape.h"
#include "devservice/presigned_address.h"
#include "devservice/signature_v4.h"
#include "devservice/storage_faults.h"

namespace tx::dev {
namespace {

// An S3 error: its HTTP status and code.
struct S3Error {
    int httpStatus;
    const char* code;
};

S3Error ErrorFor(SignatureFault fault) {
    switch (fault) {
        case SignatureFault::MissingAuthentication:
            return {403, "AccessDenied"};
        case SignatureFault::MalformedAuthorization:
            return {400, "AuthorizationHeaderMalformed"};
        case SignatureFault::UnknownAccessKey:
            return {403, "InvalidAccessKeyId"};
        case SignatureFault::TimeSkewed:
            return {403, "RequestTimeTooSkewed"};
        case SignatureFault::UnusablePayloadHash:
            return {400, "InvalidArgument"};
        case SignatureFault::PayloadHashMismatch:
            return {400, "XAmzContentSHA256Mismatch"};
        case SignatureFault::SignatureMismatch:
            break;
    }
    return {403, "SignatureDoesNotMatch"};
}

S3Error ErrorFor(PresignedFault fault) {
    return {403, fault == PresignedFault::BadSignature ? "SignatureDoesNotMatch" : "AccessDenied"};
}

void Refuse(httplib::Response& response, S3Error error, std::string_view message,
            std::string_view resource) {
    response.status = error.httpStatus;
    response.set_content(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>") +
                             error.code + "</Code><Message>" + EscapeMarkup(message) +
                             "</Message><Resource>" + EscapeMarkup(resource) +
                             "</Resource></Error>",
                         "application/xml");
}

SignedRequest SignedRequestOf(const httplib::Request& request) {
    SignedRequest signedRequest{request.method, request.target, {}, request.body};
    for (const auto& [name, value] : request.headers) {
        signedRequest.headers.emplace_back(name, value);
    }
    return signedRequest;
}

}  // namespace

StorageRoutes::StorageRoutes(ObjectStore& objects, ServiceSettings settings, ServiceClock clock,
                             FaultInjector& faults)
    : objects_(objects),
      settings_(std::move(settings)),
      clock_(std::move(clock)),
      faults_(faults) {}

void StorageRoutes::install(httplib::Server& server) {
    server.Put(R"(/storage/([^/]+)/(.+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   if (!ApplyStorageFault(faults_, request.matches[1], request.matches[2], request,
                                          response)) {
                       presignedPut(request, response);
                   }
               });
    server.Put(R"(/([^/]+)/(.+))",
               [this](const httplib::Request& request, httplib::Response& response) {
                   if (!ApplyStorageFault(faults_, request.matches[1], request.matches[2], request,
                                          response)) {
                       objectPut(request, response);
                   }
               });
}

void StorageRoutes::presignedPut(const httplib::Request& request, httplib::Response& response) {
    const std::string bucket = request.matches[1];
    const std::string key = request.matches[2];
    const Status checked = CheckPresignedPut(bucket, key, request.get_param_value("Expires"),
                                             request.get_param_value("Signature"), clock_(),
                                             settings_.storageSecretKey);
    if (!checked) {
        Refuse(response, ErrorFor(PresignedFaultOf(checked)), checked.message(), request.path);
        return;
    }
    store(bucket, key, request.get_header_value("Content-Type"), request, response);
}

void StorageRoutes::objectPut(const httplib::Request& request, httplib::Response& response) {
    const Status verified =
        VerifySignatureV4(SignedRequestOf(request),
                          {settings_.storageAccessKeyId, settings_.storageSecretKey}, clock_());
    if (!verified) {
        Refuse(response, ErrorFor(FaultOf(verified)), verified.message(), request.path);
        return;
    }
    std::string contentType = request.get_header_value("Content-Type");
    if (contentType.empty()) {
        contentType = "binary/octet-stream";
    }
    store(request.matches[1], request.matches[2], std::move(contentType), request, response);
}

void StorageRoutes::store(const std::string& bucket, const std::string& key,
                          std::string contentType, const httplib::Request& request,
                          httplib::Response& response) {
    const Status stored =
        objects_.put({bucket, key, std::move(contentType), request.body, clock_()});
    if (!stored) {
        Refuse(response, {500, "InternalError"}, "the object could not be stored", request.path);
        return;
    }
    std::string etag = "\"";
    etag.append(Md5Hex(request.body)).append("\"");
    response.set_header("ETag", etag);
}

}  // namespace tx::dev

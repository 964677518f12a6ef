#pragma once

#include <string_view>

#include "formupload/form_upload.h"
#include "platform/file_io.h"

namespace tx {

// The form upload over libcurl, shared by the formput helper and the client's in-process upload.
// The body (BuildMultipartFormBody) is built whole in memory and sent in one request:
//   POST PATH HTTP/1.1, User-Agent "PutFileToTX", no Accept, Content-Type
//   "multipart/form-data; boundary=----PutFileToTXBoundary123456", "Connection: close",
// through the environment's proxy (http_proxy, https_proxy, no_proxy), certificates checked.
// Redirects are never followed: a 3xx answer is a failed upload like any status outside 200-299.
// Failures of a step are logged as "<step routine> failed. Error: <text>" (wininet_step_errors.h).
// The response body is read and dropped.
//
// The caller's process must ignore SIGPIPE: a connection the service drops while the body is
// being sent would end it otherwise.
class PutFileToTX final : public FormUploader {
  public:
    static constexpr std::string_view kRevision = "1.0.20260520_tx";
    static constexpr const char* kUserAgent = "PutFileToTX";

    explicit PutFileToTX(FileIo& files = SystemFileIo()) : files_(files) {}

    FormUploadResult DoUpload(const FormUploadRequest& request, UploadLog& log) override;

  private:
    FileIo& files_;
};

}  // namespace tx

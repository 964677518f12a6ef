#pragma once

#include <functional>
#include <string>

#include "formupload/multipart_form_body.h"
#include "formupload/upload_log.h"

namespace tx {

inline constexpr int kDefaultUploadTimeoutSeconds = 90;

// One form upload: the form goes to `address` as a POST.
struct FormUploadRequest {
    std::string address;
    FormFields fields;
    FormFiles files;
    // Bounds the connection and each wait for data in either direction; 0 or less gives
    // kDefaultUploadTimeoutSeconds, never an endless wait.
    int timeoutSeconds = kDefaultUploadTimeoutSeconds;
    // A PEM file of certificate authorities that replaces the system's; empty keeps the system's.
    std::string caBundle;
    // Ends the upload as failed once it answers true (asked about once a second); empty: never.
    std::function<bool()> cutOff;
};

struct FormUploadResult {
    // The service answered with a status from 200 to 299.
    bool uploaded = false;
    // The response's status code, 0 when none was read.
    int httpStatus = 0;
    // The "wininet" error number of the step that failed, 0 when none failed (a response with any
    // status is no failed step).
    int errorCode = 0;
};

// Posts a slot's images to one of the service's upload addresses as a multipart form.
class FormUploader {
  public:
    virtual ~FormUploader() = default;
    virtual FormUploadResult DoUpload(const FormUploadRequest& request, UploadLog& log) = 0;
};

}  // namespace tx

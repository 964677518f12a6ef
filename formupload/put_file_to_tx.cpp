#include "formupload/put_file_to_tx.h"

#include <string>
#include <utility>
#include <vector>

#include "formupload/upload_address.h"
#include "formupload/wininet_step_errors.h"
#include "protocol/curl_post.h"

namespace tx {
namespace {

constexpr long kMillisecondsPerSecond = 1000;

std::string RevisionLine(std::string_view start) {
    return std::string(start) + " PutFileToTX::DoUpload() (rev " +
           std::string(PutFileToTX::kRevision) + ")";
}

void LogFailedStep(UploadLog& log, WinInetStep step, int code) {
    log.write(std::string(WinInetStepName(step)) + " failed. Error: " + WinInetErrorText(code));
}

FormUploadResult Failed(UploadLog& log, WinInetStep step, int code) {
    LogFailedStep(log, step, code);
    FormUploadResult result;
    result.errorCode = code;
    return result;
}

long TimeoutMs(int seconds) {
    return (seconds > 0 ? seconds : kDefaultUploadTimeoutSeconds) * kMillisecondsPerSecond;
}

std::vector<std::string> RequestHeaders() {
    return {"Content-Type: multipart/form-data; boundary=" + std::string(kFormBoundary),
            "Connection: close",
            // No accept types, and the body goes out at once without waiting for a go-ahead.
            "Accept:", "Expect:"};
}

void Configure(CurlPost& post, const FormUploadRequest& request) {
    post.setUserAgent(PutFileToTX::kUserAgent);
    post.setHeaders(RequestHeaders());
    post.useHttp11();
    const long timeoutMs = TimeoutMs(request.timeoutSeconds);
    post.setTimeouts(timeoutMs, 0);
    post.setStallTimeout(timeoutMs);
    post.setCertificateCheck(true);
    post.setCertificateAuthorities(request.caBundle);
    post.discardResponseBody();
    post.setCutOff(request.cutOff);
}

}  // namespace

FormUploadResult PutFileToTX::DoUpload(const FormUploadRequest& request, UploadLog& log) {
    log.write(RevisionLine("Execute"));
    log.write("Building multi-part form payload...");
    CurlPost post(request.address,
                  BuildMultipartFormBody(request.fields, request.files, log, files_));
    if (!post.valid()) {
        return Failed(log, WinInetStep::Open, wininet_error::kNotEnoughMemory);
    }
    if (const Result<UploadAddress> address = SplitUploadAddress(request.address); !address) {
        return Failed(log, WinInetStep::CrackUrl, address.error().code);
    }
    Configure(post, request);

    log.write("Start sending multi-part request");
    const CURLcode sent = post.perform();
    FormUploadResult result;
    result.httpStatus = static_cast<int>(post.status());
    if (result.httpStatus > 0) {
        // Headers arrived: what happens to the rest of the response does not change the answer.
        log.write("Server response headers processed.");
        result.uploaded = result.httpStatus >= 200 && result.httpStatus <= 299;
    } else if (sent != CURLE_OK) {
        return Failed(log, WinInetStep::SendRequest, WinInetErrorCode(sent));
    } else {
        result.errorCode = wininet_error::kHeaderNotFound;
        LogFailedStep(log, WinInetStep::QueryInfo, result.errorCode);
    }
    log.write(RevisionLine("Finish executing"));
    return result;
}

}  // namespace tx

#pragma once

#include <curl/curl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/result.h"
#include "protocol/s3_request_signer.h"

namespace tx {

// Where and how the object storage is reached.
struct S3Endpoint {
    // "https://host[:port]" (a final "/" is ignored); objects are addressed path-style as
    // <address>/<bucket>/<key>.
    std::string address;
    // A PEM file of certificate authorities that replaces the system's; empty: the system's.
    std::string caFile;
    // The longest one PutObject may take, connection included.
    long timeoutSeconds = 90;
};

// One object to put; `body` must stay valid during the call.
struct S3Object {
    std::string bucket;
    std::string key;
    std::string contentType;
    std::string_view body;
};

// An S3 client that performs PutObject with static credentials and Signature V4. It sends the
// bucket, key, body, length and content type and nothing else. Redirects are never followed: any
// 3xx answer is a failure. One connection serves the puts of one client.
class S3ObjectClient {
  public:
    using Clock = std::function<std::int64_t()>;

    // `now` gives the seconds since 1970 that date the signatures; the system clock by default.
    S3ObjectClient(S3Endpoint endpoint, S3Credentials credentials, Clock now = {});

    // Puts `object`. On success the service's response as text (status and ETag); on failure
    // what went wrong: the transfer error, or the status with the S3 error code and message.
    // Neither ever contains the secret key or the signature.
    Result<std::string> putObject(const S3Object& object);

  private:
    struct CurlFree {
        void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    };
    struct HeaderListFree {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    std::string hostOfAddress() const;

    S3Endpoint endpoint_;
    S3Credentials credentials_;
    Clock now_;
    std::unique_ptr<CURL, CurlFree> handle_;
};

}  // namespace tx

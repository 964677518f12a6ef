#include "protocol/s3_put_object.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>

#include "protocol/s3_answer.h"

namespace tx {
namespace {

constexpr size_t kMaxKeptAnswer = 64 * 1024;

// The body still to send.
struct Upload {
    std::string_view rest;
};

size_t ReadBody(char* buffer, size_t size, size_t count, void* data) {
    auto* upload = static_cast<Upload*>(data);
    const size_t length = std::min(size * count, upload->rest.size());
    std::memcpy(buffer, upload->rest.data(), length);
    upload->rest.remove_prefix(length);
    return length;
}

size_t KeepAnswer(char* bytes, size_t size, size_t count, void* data) {
    auto* answer = static_cast<std::string*>(data);
    const size_t length = size * count;
    answer->append(bytes,
                   std::min(length, kMaxKeptAnswer - std::min(kMaxKeptAnswer, answer->size())));
    return length;
}

size_t KeepEtag(char* bytes, size_t size, size_t count, void* data) {
    if (std::optional<std::string> etag = EtagOfHeaderLine(std::string_view(bytes, size * count))) {
        *static_cast<std::string*>(data) = std::move(*etag);
    }
    return size * count;
}

std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::string WithoutFinalSlash(std::string address) {
    while (!address.empty() && address.back() == '/') {
        address.pop_back();
    }
    return address;
}

}  // namespace

S3ObjectClient::S3ObjectClient(S3Endpoint endpoint, S3Credentials credentials, Clock now)
    : endpoint_(std::move(endpoint)),
      credentials_(std::move(credentials)),
      now_(now ? std::move(now) : Clock(SystemSeconds)),
      handle_(curl_easy_init()) {
    endpoint_.address = WithoutFinalSlash(std::move(endpoint_.address));
}

std::string S3ObjectClient::hostOfAddress() const {
    const size_t schemeEnd = endpoint_.address.find("://");
    const size_t start = schemeEnd == std::string::npos ? 0 : schemeEnd + 3;
    const size_t end = endpoint_.address.find('/', start);
    return endpoint_.address.substr(start, end == std::string::npos ? end : end - start);
}

Result<std::string> S3ObjectClient::putObject(const S3Object& object) {
    CURL* curl = handle_.get();
    if (curl == nullptr) {
        return Result<std::string>::fail("cannot make an HTTP handle");
    }
    const std::string path = std::string("/")
                                 .append(S3UriEncode(object.bucket, false))
                                 .append("/")
                                 .append(S3UriEncode(object.key, true));
    const std::string url = endpoint_.address + path;
    const std::string amzDate = AmzDate(now_());
    S3SignedRequest request{"PUT",
                            path,
                            "",
                            {{"host", hostOfAddress()},
                             {"x-amz-content-sha256", Sha256Hex(object.body)},
                             {"x-amz-date", amzDate}},
                            Sha256Hex(object.body)};
    const std::string authorization = SignatureV4Authorization(request, credentials_, amzDate);
    std::unique_ptr<curl_slist, HeaderListFree> headers;
    for (const std::string& line :
         {"Host: " + request.headers[0].second,
          "x-amz-content-sha256: " + request.headers[1].second, "x-amz-date: " + amzDate,
          "Authorization: " + authorization, "Content-Type: " + object.contentType,
          std::string("Expect:")}) {
        curl_slist* longer = curl_slist_append(headers.get(), line.c_str());
        if (longer == nullptr) {
            return Result<std::string>::fail("out of memory for the request headers");
        }
        headers.release();
        headers.reset(longer);
    }
    Upload upload{object.body};
    std::string answer;
    std::string etag;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, ReadBody);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(object.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, KeepAnswer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, KeepEtag);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &etag);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, endpoint_.timeoutSeconds);
    if (!endpoint_.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, endpoint_.caFile.c_str());
    }
    const CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        return Result<std::string>::fail(
            std::string(error[0] != '\0' ? error : curl_easy_strerror(code)) + " (curl error " +
                std::to_string(static_cast<int>(code)) + ")",
            static_cast<int>(code));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
        return Result<std::string>::fail(S3RefusalText(status, answer), static_cast<int>(status));
    }
    return "HTTP " + std::to_string(status) + ", ETag " + (etag.empty() ? "none" : etag);
}

}  // namespace tx

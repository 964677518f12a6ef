#include "formupload/upload_address.h"

#include <curl/curl.h>

#include <memory>

#include "formupload/wininet_step_errors.h"
#include "foundation/ascii_text.h"
#include "foundation/decimal_number.h"

namespace tx {
namespace {

struct UrlCleanup {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
struct TextCleanup {
    void operator()(char* text) const { curl_free(text); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlCleanup>;
using CurlText = std::unique_ptr<char, TextCleanup>;

// One part of the address; empty when it has none.
std::string PartOf(CURLU* url, CURLUPart part, unsigned int flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK) {
        return {};
    }
    const CurlText owned(text);
    return owned ? std::string(owned.get()) : std::string();
}

Result<UploadAddress> Invalid(int code) {
    return Result<UploadAddress>::fail(WinInetErrorText(code), code);
}

}  // namespace

Result<UploadAddress> SplitUploadAddress(const std::string& address) {
    if (address.empty()) {
        return Invalid(wininet_error::kInvalidUrl);
    }
    const UrlHandle url(curl_url());
    if (!url) {
        return Invalid(wininet_error::kNotEnoughMemory);
    }
    // Any scheme is read here, so that a foreign one is told apart from an unreadable address.
    const CURLUcode parsed =
        curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_NON_SUPPORT_SCHEME);
    if (parsed == CURLUE_BAD_SCHEME) {
        return Invalid(wininet_error::kUnrecognizedScheme);
    }
    if (parsed != CURLUE_OK) {
        return Invalid(wininet_error::kInvalidUrl);
    }
    UploadAddress split;
    split.scheme = ToLowerAscii(PartOf(url.get(), CURLUPART_SCHEME));
    if (split.scheme != "http" && split.scheme != "https") {
        return Invalid(wininet_error::kUnrecognizedScheme);
    }
    split.host = PartOf(url.get(), CURLUPART_HOST);
    if (split.host.empty()) {
        return Invalid(wininet_error::kInvalidUrl);
    }
    split.port =
        DecimalNumber<int>(PartOf(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT)).value_or(0);
    split.pathAndQuery = PartOf(url.get(), CURLUPART_PATH);
    if (split.pathAndQuery.empty()) {
        split.pathAndQuery.push_back('/');
    }
    if (const std::string query = PartOf(url.get(), CURLUPART_QUERY); !query.empty()) {
        split.pathAndQuery += '?';
        split.pathAndQuery += query;
    }
    return split;
}

}  // namespace tx

#include "protocol/curl_post.h"

#include <utility>

#include "foundation/ascii_text.h"

namespace tx {
namespace {

// libcurl's process-wide set-up, done once before the first handle and undone at exit.
class CurlLibrary {
  public:
    CurlLibrary() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlLibrary() { curl_global_cleanup(); }
    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;
};

CURL* NewEasyHandle() {
    static const CurlLibrary library;
    return curl_easy_init();
}

size_t AppendToString(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

size_t Discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The scheme the exchange starts with: an address without one is sent with https.
std::string SchemeOf(const std::string& address) {
    return StartsWith(ToLowerAscii(address.substr(0, 7)), "http://") ? "http" : "https";
}

}  // namespace

CurlPost::CurlPost(const std::string& address, std::string body)
    : request_(std::move(body)), handle_(NewEasyHandle()), scheme_(SchemeOf(address)) {
    if (!handle_) {
        return;
    }
    CURL* curl = handle_.get();
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_DEFAULT_PROTOCOL, "https");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request_.size()));
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request_.data());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body_);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer_.data());
    // Cookies set by the server live for this exchange only (redirects and repeated attempts).
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
}

void CurlPost::setUserAgent(const char* agent) {
    curl_easy_setopt(handle_.get(), CURLOPT_USERAGENT, agent);
}

void CurlPost::setMethod(const char* method) {
    curl_easy_setopt(handle_.get(), CURLOPT_CUSTOMREQUEST, method);
}

void CurlPost::setHeaders(const std::vector<std::string>& lines) {
    curl_slist* list = nullptr;
    for (const std::string& line : lines) {
        curl_slist* longer = curl_slist_append(list, line.c_str());
        if (longer == nullptr) {
            curl_slist_free_all(list);
            return;
        }
        list = longer;
    }
    headers_.reset(list);
    curl_easy_setopt(handle_.get(), CURLOPT_HTTPHEADER, list);
}

void CurlPost::setTimeouts(long connectMs, long stallMs) {
    curl_easy_setopt(handle_.get(), CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    // Less than one byte a second over the whole period counts as a stalled step.
    const long stallSeconds = stallMs <= 0 ? 0 : (stallMs + 999) / 1000;
    curl_easy_setopt(handle_.get(), CURLOPT_LOW_SPEED_LIMIT, stallSeconds > 0 ? 1L : 0L);
    curl_easy_setopt(handle_.get(), CURLOPT_LOW_SPEED_TIME, stallSeconds);
}

void CurlPost::setStallTimeout(long stallMs) {
    stallMs_ = stallMs;
    watchProgress();
}

void CurlPost::setCutOff(std::function<bool()> cutOff) {
    cutOff_ = std::move(cutOff);
    watchProgress();
}

void CurlPost::watchProgress() {
    curl_easy_setopt(handle_.get(), CURLOPT_XFERINFOFUNCTION, &CurlPost::OnProgress);
    curl_easy_setopt(handle_.get(), CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(handle_.get(), CURLOPT_NOPROGRESS, stallMs_ > 0 || cutOff_ ? 0L : 1L);
}

int CurlPost::OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                         curl_off_t uploaded) {
    CurlPost& post = *static_cast<CurlPost*>(self);
    if (post.cutOff_ && post.cutOff_()) {
        return 1;
    }
    if (post.stallMs_ <= 0) {
        return 0;
    }
    const auto now = std::chrono::steady_clock::now();
    if (downloaded != post.lastDownloaded_ || uploaded != post.lastUploaded_) {
        post.lastDownloaded_ = downloaded;
        post.lastUploaded_ = uploaded;
        post.lastMoved_ = now;
        return 0;
    }
    post.stalled_ = now - post.lastMoved_ >= std::chrono::milliseconds(post.stallMs_);
    return post.stalled_ ? 1 : 0;
}

void CurlPost::setCertificateCheck(bool on) {
    curl_easy_setopt(handle_.get(), CURLOPT_SSL_VERIFYPEER, on ? 1L : 0L);
    curl_easy_setopt(handle_.get(), CURLOPT_SSL_VERIFYHOST, on ? 2L : 0L);
}

void CurlPost::setCertificateAuthorities(const std::string& caBundle) {
    if (!caBundle.empty()) {
        curl_easy_setopt(handle_.get(), CURLOPT_CAINFO, caBundle.c_str());
    }
}

void CurlPost::followRedirectsWithinScheme() {
    curl_easy_setopt(handle_.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle_.get(), CURLOPT_REDIR_PROTOCOLS_STR, scheme_.c_str());
}

void CurlPost::setProxy(const ProxySettings& proxy) {
    if (!proxy.enabled()) {
        return;
    }
    CURL* curl = handle_.get();
    curl_easy_setopt(curl, CURLOPT_PROXY, proxy.hostAndPort.c_str());
    // The configured proxy serves every address: the environment's bypass list is not its own.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "");
    // The user name and the password are each set when given: a proxy may ask for a password
    // alone.
    if (!proxy.userName.empty() || !proxy.password.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXYUSERNAME, proxy.userName.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYPASSWORD, proxy.password.c_str());
        curl_easy_setopt(curl, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_BASIC));
    }
}

void CurlPost::useHttp11() {
    curl_easy_setopt(handle_.get(), CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
}

void CurlPost::discardResponseBody() {
    curl_easy_setopt(handle_.get(), CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(handle_.get(), CURLOPT_WRITEDATA, nullptr);
}

CURLcode CurlPost::perform() {
    if (!handle_) {
        return CURLE_FAILED_INIT;
    }
    body_.clear();
    errorBuffer_[0] = '\0';
    lastUploaded_ = 0;
    lastDownloaded_ = 0;
    lastMoved_ = std::chrono::steady_clock::now();
    stalled_ = false;
    const CURLcode code = curl_easy_perform(handle_.get());
    return code == CURLE_ABORTED_BY_CALLBACK && stalled_ ? CURLE_OPERATION_TIMEDOUT : code;
}

long CurlPost::status() const {
    long status = 0;
    if (handle_) {
        curl_easy_getinfo(handle_.get(), CURLINFO_RESPONSE_CODE, &status);
    }
    return status;
}

std::string CurlPost::contentType() const {
    const char* type = nullptr;
    if (handle_) {
        curl_easy_getinfo(handle_.get(), CURLINFO_CONTENT_TYPE, &type);
    }
    return type != nullptr ? std::string(type) : std::string();
}

std::string CurlPost::errorText(CURLcode code) const {
    const std::string detail(errorBuffer_.data());
    return detail.empty() ? std::string(curl_easy_strerror(code)) : detail;
}

long CurlPost::elapsedMs() const {
    curl_off_t micros = 0;
    if (handle_) {
        curl_easy_getinfo(handle_.get(), CURLINFO_TOTAL_TIME_T, &micros);
    }
    return static_cast<long>(micros / 1000);
}

}  // namespace tx

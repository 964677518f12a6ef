#pragma once

#include <curl/curl.h>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "protocol/proxy_settings.h"

namespace tx {

// One POST (or another method with a body, setMethod) on its own libcurl easy handle, released
// with the object. Only http and https are spoken, an address without a scheme goes out with
// https, and redirects, when followed, must keep the scheme of the address. The request body is
// kept by the object and sent from there, so a body moved in is never copied.
class CurlPost {
  public:
    CurlPost(const std::string& address, std::string body);
    CurlPost(const CurlPost&) = delete;
    CurlPost& operator=(const CurlPost&) = delete;

    // False when libcurl could not give a handle; perform() then fails.
    bool valid() const { return handle_ != nullptr; }

    void setUserAgent(const char* agent);
    // Sends the body with `method` (such as "PUT") in the request line instead of POST.
    void setMethod(const char* method);
    // Replaces the headers libcurl would send by default where the names match.
    void setHeaders(const std::vector<std::string>& lines);
    // `stallMs` bounds each wait for data in either direction (rounded up to whole seconds).
    void setTimeouts(long connectMs, long stallMs);
    // Ends the exchange as timed out (CURLE_OPERATION_TIMEDOUT) once no byte has moved in either
    // direction for `stallMs`, checked about once a second; 0 or less: no such limit. Unlike the
    // speed limit of setTimeouts, a burst of bytes before the stall does not lengthen the wait.
    void setStallTimeout(long stallMs);
    // Ends the exchange (CURLE_ABORTED_BY_CALLBACK) once `cutOff` answers true, asked about once
    // a second and whenever bytes move; empty: never.
    void setCutOff(std::function<bool()> cutOff);
    void setCertificateCheck(bool on);
    // Checks certificates against the PEM file `caBundle` instead of the system's authorities;
    // an empty path keeps the system's.
    void setCertificateAuthorities(const std::string& caBundle);
    void followRedirectsWithinScheme();
    void setProxy(const ProxySettings& proxy);
    // Speaks HTTP/1.1 also where HTTP/2 could be agreed on.
    void useHttp11();
    // Reads the response body and drops it: body() stays empty.
    void discardResponseBody();

    // Runs the exchange; the body received so far is dropped first.
    CURLcode perform();

    long status() const;
    // The response's Content-Type value, empty when none.
    std::string contentType() const;
    const std::string& body() const { return body_; }
    // libcurl's description of the failure.
    std::string errorText(CURLcode code) const;
    long elapsedMs() const;

  private:
    void watchProgress();
    static int OnProgress(void* self, curl_off_t downloadTotal, curl_off_t downloaded,
                          curl_off_t uploadTotal, curl_off_t uploaded);

    struct EasyCleanup {
        void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
    };
    struct ListCleanup {
        void operator()(curl_slist* list) const { curl_slist_free_all(list); }
    };

    std::string request_;
    std::unique_ptr<CURL, EasyCleanup> handle_;
    std::unique_ptr<curl_slist, ListCleanup> headers_;
    std::string scheme_;
    std::string body_;
    std::array<char, CURL_ERROR_SIZE> errorBuffer_{};
    // The stall watch: the limit, the last counts seen and when they last moved.
    long stallMs_ = 0;
    curl_off_t lastUploaded_ = 0;
    curl_off_t lastDownloaded_ = 0;
    std::chrono::steady_clock::time_point lastMoved_;
    bool stalled_ = false;
    std::function<bool()> cutOff_;
};

}  // namespace tx

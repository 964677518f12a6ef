#pragma once

// A transport that hands every form body to a service in the same process, as a dispatcher
// address would, and fails like a closed port while the service is offline.

#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/text_codec.h"
#include "protocol/http_transport.h"
#include "protocol/platform_error_code.h"

namespace tx::test {

class InProcessTransport final : public HttpTransport {
  public:
    // The service's reply text (in the service's code page) to a form body.
    using Service = std::function<std::string(const std::string& narrowBody)>;

    // One post: what was sent and whether it reached the service.
    struct Post {
        std::string address;
        std::string body;
        bool delivered = false;
    };

    InProcessTransport(HttpVariation variation, const TextCodec& codec, Service service)
        : variation_(variation), codec_(codec), service_(std::move(service)) {}

    HttpVariation variation() const override { return variation_; }

    HttpResult post(const std::string& address, const std::string& narrowBody,
                    const HttpRequestOptions&) override {
        std::lock_guard lock(mutex_);
        posts_.push_back({address, narrowBody, online_});
        HttpResult result;
        if (!online_) {
            result.errorCode = net_error::kCannotConnect;
            return result;
        }
        result.ok = true;
        result.httpStatus = 200;
        result.reply = codec_.widen(service_(narrowBody));
        return result;
    }

    void setOnline(bool online) {
        std::lock_guard lock(mutex_);
        online_ = online;
    }
    std::vector<Post> posts() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }

  private:
    const HttpVariation variation_;
    const TextCodec& codec_;
    Service service_;
    mutable std::mutex mutex_;
    bool online_ = true;
    std::vector<Post> posts_;
};

}  // namespace tx::test

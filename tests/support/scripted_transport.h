#pragma once

// A transport that answers from a script, for testing requests without a server.

#include <deque>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "protocol/http_transport.h"

namespace tx::test {

inline HttpResult Reply(std::string body) {
    return {true, 200, 0, std::move(body)};
}

// No reply: by default what a closed port gives.
inline HttpResult NoReply(int httpStatus = 0, int errorCode = 12029) {
    return {false, httpStatus, errorCode, ""};
}

struct RecordedPost {
    std::string address;
    std::string body;
    HttpRequestOptions options;
};

// Answers each post with the next scripted result (no reply once the script runs out) and
// records what was posted.
class ScriptedTransport final : public HttpTransport {
  public:
    explicit ScriptedTransport(HttpVariation variation) : variation_(variation) {}
    HttpVariation variation() const override { return variation_; }
    HttpResult post(const std::string& address, const std::string& narrowBody,
                    const HttpRequestOptions& options) override {
        std::lock_guard lock(mutex_);
        posts.push_back({address, narrowBody, options});
        if (script.empty()) {
            return NoReply();
        }
        HttpResult next = script.front();
        script.pop_front();
        return next;
    }

    // Appends a reply with `body` to the script.
    void reply(std::string body) {
        std::lock_guard lock(mutex_);
        script.push_back(Reply(std::move(body)));
    }
    // Appends a post that got no reply to the script.
    void fail(int httpStatus, int errorCode) {
        std::lock_guard lock(mutex_);
        script.push_back(NoReply(httpStatus, errorCode));
    }

    std::deque<HttpResult> script;
    std::vector<RecordedPost> posts;

  private:
    std::mutex mutex_;
    HttpVariation variation_;
};

}  // namespace tx::test

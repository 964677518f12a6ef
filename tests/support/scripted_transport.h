#pragma once

// A transport that answers from a script, for testing requests without a server, and that can
// hand what the script does not answer to a real transport.

#include <deque>
#include <functional>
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
    // The body of the answer; empty when there was none.
    std::string reply;
};

// Answers each post with the next scripted result and records what was posted and answered.
// Once the script runs out a post goes on to the real transport given to passOnTo(), or gets no
// reply when there is none.
class ScriptedTransport final : public HttpTransport {
  public:
    explicit ScriptedTransport(HttpVariation variation) : variation_(variation) {}

    void passOnTo(HttpTransport& real) { real_ = &real; }

    HttpVariation variation() const override { return variation_; }
    HttpResult post(const std::string& address, const std::string& narrowBody,
                    const HttpRequestOptions& options) override {
        if (beforeEachPost) {
            beforeEachPost();
        }
        HttpResult result = answer(address, narrowBody, options);
        std::lock_guard lock(mutex_);
        posts.push_back({address, narrowBody, options, result.reply});
        return result;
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
    // Runs at the start of every post, on the thread that posts.
    std::function<void()> beforeEachPost;

  private:
    HttpResult answer(const std::string& address, const std::string& narrowBody,
                      const HttpRequestOptions& options) {
        {
            std::lock_guard lock(mutex_);
            if (!script.empty()) {
                HttpResult next = script.front();
                script.pop_front();
                return next;
            }
        }
        return real_ != nullptr ? real_->post(address, narrowBody, options) : NoReply();
    }

    std::mutex mutex_;
    HttpVariation variation_;
    HttpTransport* real_ = nullptr;
};

}  // namespace tx::test

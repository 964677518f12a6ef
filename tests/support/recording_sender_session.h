#pragma once

// The logging session as the cache sender sees it, with settable values and a record of what
// the sender handed back.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "queue/cache_sender_session.h"

namespace tx::test {

class RecordingSenderSession final : public CacheSenderSession {
  public:
    struct Exception {
        int code = 0;
        std::string message;
        bool needRefreshTasks = false;
    };

    std::string loggedInUserId() const override {
        std::lock_guard lock(mutex_);
        return userId;
    }
    RequestTarget requestTarget() const override {
        std::lock_guard lock(mutex_);
        return target;
    }
    bool useUploadWorker() const override { return uploadWorker; }
    bool uploadUseProcess() const override { return useProcess; }
    void showSystemMessage(std::string_view reply) override {
        std::lock_guard lock(mutex_);
        systemMessages.emplace_back(reply);
    }
    void applicationException(int code, const std::string& message,
                              bool needRefreshTasks) override {
        std::lock_guard lock(mutex_);
        exceptions.push_back({code, message, needRefreshTasks});
    }

    void sessionUnknownToService() override {
        std::lock_guard lock(mutex_);
        ++sessionsUnknown;
    }

    void logOut() {
        std::lock_guard lock(mutex_);
        userId.clear();
    }
    void logIn(std::string id) {
        std::lock_guard lock(mutex_);
        userId = std::move(id);
    }

    std::string userId;
    RequestTarget target;
    bool uploadWorker = false;
    bool useProcess = true;
    std::vector<std::string> systemMessages;
    std::vector<Exception> exceptions;
    int sessionsUnknown = 0;

  private:
    mutable std::mutex mutex_;
};

}  // namespace tx::test

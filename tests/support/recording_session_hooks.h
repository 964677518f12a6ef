#pragma once

#include <string>
#include <utility>
#include <vector>

#include "protocol/project_session_hooks.h"

namespace tx::test {

// Keeps what the project requests handed to the session.
class RecordingSessionHooks final : public ProjectSessionHooks {
  public:
    void handleSystemMessage(const std::string& reply) override { systemMessages.push_back(reply); }
    void projectDeleted() override { ++deleted; }
    void removedFromProject() override { ++removed; }
    void storeAppException(int code, const std::string& message) override {
        appExceptions.emplace_back(code, message);
    }

    std::vector<std::string> systemMessages;
    int deleted = 0;
    int removed = 0;
    std::vector<std::pair<int, std::string>> appExceptions;
};

}  // namespace tx::test

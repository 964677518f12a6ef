#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/user_operation_sink.h"

namespace tx::test {

// Keeps every user operation as (action, notes), in the order they came.
class RecordingOperations final : public UserOperationSink {
  public:
    void addUserOperation(const std::string& action, const std::string& notes) override {
        operations.emplace_back(action, notes);
    }

    // Every operation as "<action>|<notes>".
    std::vector<std::string> items() const {
        std::vector<std::string> joined;
        joined.reserve(operations.size());
        for (const auto& [action, notes] : operations) {
            joined.push_back(action + "|" + notes);
        }
        return joined;
    }

    std::vector<std::pair<std::string, std::string>> operations;
};

}  // namespace tx::test

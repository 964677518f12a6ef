#pragma once

#include <string>

namespace tx {

// Where code below the session records what the user operation history must report, such as a
// capture program that failed ("capture").
class UserOperationSink {
  public:
    virtual ~UserOperationSink() = default;
    virtual void addUserOperation(const std::string& action, const std::string& notes) = 0;
};

}  // namespace tx

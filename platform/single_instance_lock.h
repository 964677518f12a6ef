#pragma once

#include <string>

#include "platform/result.h"

namespace tx {

// Held for the life of the process; a second process asking for the same lock is refused.
class SingleInstanceLock {
  public:
    // Takes the lock file at `path`. Fails with code kAlreadyHeld when another process holds it.
    static Result<SingleInstanceLock> acquire(const std::string& path);

    static constexpr int kAlreadyHeld = 1;

    SingleInstanceLock(SingleInstanceLock&& other) noexcept;
    SingleInstanceLock& operator=(SingleInstanceLock&& other) noexcept;
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
    ~SingleInstanceLock();

  private:
    explicit SingleInstanceLock(int handle) : handle_(handle) {}
    int handle_ = -1;
};

}  // namespace tx

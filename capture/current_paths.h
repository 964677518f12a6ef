#pragma once

#include <mutex>
#include <string>

namespace tx {

// The screenshot and thumbnail paths of the last capture, also when it failed. Captures on
// several threads set them; the record builder and the notification read them.
class CurrentPaths {
  public:
    struct Pair {
        std::string screenshot;
        std::string thumbnail;
    };

    void set(std::string screenshot, std::string thumbnail) {
        std::lock_guard lock(mutex_);
        paths_ = Pair{std::move(screenshot), std::move(thumbnail)};
    }
    Pair get() const {
        std::lock_guard lock(mutex_);
        return paths_;
    }

  private:
    mutable std::mutex mutex_;
    Pair paths_;
};

}  // namespace tx

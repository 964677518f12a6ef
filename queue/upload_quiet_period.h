#pragma once

#include <atomic>
#include <cstdint>

#include "foundation/server_time_source.h"

namespace tx {

// Keeps the notes of upload errors to the service down to one per ten minutes of server time.
class UploadQuietPeriod {
  public:
    static constexpr int64_t kSeconds = 600;

    explicit UploadQuietPeriod(const ServerTimeSource& clock) : clock_(clock) {}

    // Whether an error note may be recorded now.
    bool allows() const { return clock_.serverNow() - last_ > kSeconds; }
    void restart() { last_ = clock_.serverNow(); }

  private:
    const ServerTimeSource& clock_;
    std::atomic<int64_t> last_{0};
};

}  // namespace tx

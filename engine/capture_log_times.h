#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

namespace tx {

// The log times of the session's captures. Every capture, the slot's and the auxiliary ones,
// asks here for its log time when it starts; a second another capture already holds (finished
// or still under way) is passed over for the next free one, so that no two captures share
// images, status files or requests. Used by the loop and the capture threads alike.
class CaptureLogTimes {
  public:
    // Whether something outside this object already holds second `t` (a stored request, say).
    using TakenElsewhere = std::function<bool(int64_t t)>;

    // Takes and returns the first second from `t` on that neither a capture holds nor
    // `takenElsewhere` names.
    int64_t reserve(int64_t t, const TakenElsewhere& takenElsewhere = {});

  private:
    // A capture is under way for minutes, not days, and the server time does not go back within
    // a session: seconds this much older than the one asked for are forgotten.
    static constexpr int64_t kKeptSeconds = 24 * 60 * 60;

    std::mutex mutex_;
    std::set<int64_t> taken_;
};

}  // namespace tx

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/logger.h"

namespace tx {

// The server times at which the extra screenshots of the coming slots fall due, in the order they
// were scheduled. Used on the session's loop only.
class ScreenShotRecordManager {
  public:
    explicit ScreenShotRecordManager(Logger& log);

    // Appends `timestamp` and traces the whole queue.
    void AddEntry(int64_t timestamp);

    // Removes every entry below `time` and returns them in list order; later entries stay.
    std::vector<int64_t> TakeDueBefore(int64_t time);

    const std::vector<int64_t>& entries() const { return entries_; }

  private:
    std::string listing() const;

    Logger& log_;
    std::vector<int64_t> entries_;
};

}  // namespace tx

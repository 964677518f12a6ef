#pragma once

#include <cstdint>
#include <map>

namespace tx {

// The slots in which the person gave input: slot start (a multiple of 600 seconds of server time)
// to the number of activity intervals of that slot with keystrokes or clicks. Held in memory for
// the life of the process; not guarded, its owner locks it.
class ActiveSlotMap {
  public:
    // The slot that holds `serverTime` had an interval with input.
    void addActiveInterval(int64_t serverTime);
    // Whether the slot starting at `slotStart` had any interval with input.
    bool contains(int64_t slotStart) const { return intervals_.contains(slotStart); }
    // The intervals with input of the slot starting at `slotStart`.
    int activeIntervals(int64_t slotStart) const;

  private:
    std::map<int64_t, int> intervals_;
};

}  // namespace tx

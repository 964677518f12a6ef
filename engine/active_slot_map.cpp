#include "engine/active_slot_map.h"

#include "engine/time_slot.h"

namespace tx {

void ActiveSlotMap::addActiveInterval(int64_t serverTime) {
    ++intervals_[SlotStartOf(serverTime)];
}

int ActiveSlotMap::activeIntervals(int64_t slotStart) const {
    const auto found = intervals_.find(slotStart);
    return found == intervals_.end() ? 0 : found->second;
}

}  // namespace tx

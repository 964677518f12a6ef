#include "engine/active_slot_map.h"

namespace tx {

namespace {
constexpr int64_t kSlotSeconds = 600;
}  // namespace

int64_t SlotStart(int64_t serverTime) {
    return serverTime - serverTime % kSlotSeconds;
}

void ActiveSlotMap::addActiveInterval(int64_t serverTime) {
    ++intervals_[SlotStart(serverTime)];
}

int ActiveSlotMap::activeIntervals(int64_t slotStart) const {
    const auto found = intervals_.find(slotStart);
    return found == intervals_.end() ? 0 : found->second;
}

}  // namespace tx

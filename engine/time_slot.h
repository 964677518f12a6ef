#pragma once

#include <cstdint>

namespace tx {

// The length of a time slot in seconds; slots start at every multiple of it on the server clock.
inline constexpr int64_t kSlotSeconds = 600;

// The start of the slot that holds server time `t`.
constexpr int64_t SlotStartOf(int64_t t) {
    const int64_t elapsed = t % kSlotSeconds;
    return t - (elapsed < 0 ? elapsed + kSlotSeconds : elapsed);
}

}  // namespace tx

#pragma once

#include <cstdint>
#include <vector>

#include "devservice/screen_record_request.h"

namespace tx::dev {

// The keystrokes and mouse clicks of a screen record's activity items, as the logged-time page
// shows them.
struct InputTotals {
    int64_t keystrokes = 0;
    int64_t mouseClicks = 0;
};

// Each count read as the C library reads a decimal number (no number gives 0); the client sends
// any text, so counts and sums stop at the ends of the 64-bit range.
InputTotals SumInputCounts(const std::vector<ActivityItem>& items);

}  // namespace tx::dev

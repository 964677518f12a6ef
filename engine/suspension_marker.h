#pragma once

#include <cstdint>

#include "queue/activity_list.h"

namespace tx {

// The record that tells the service logging was suspended: made once per suspension, at the
// first interval end while suspended, with no counts and "==Client Suspended==" for both names.
ActivityRecord SuspensionMarker(int64_t serverTime, int interval);

// Appends the suspension marker to `list` and forgets the previous window, so the first record
// after the suspension names its window in full.
void AppendSuspensionMarker(ActivityList& list, int64_t serverTime, int interval);

}  // namespace tx

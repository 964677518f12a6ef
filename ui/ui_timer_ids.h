#pragma once

#include "engine/event_loop.h"

namespace tx {

// The windows' own timers on the session's loop, numbered apart from the session's (11-15) so
// that tests run them on virtual time with the rest.
inline constexpr TimerId kStatusStripTimer = 1239;   // the status strip's 1 s tick
inline constexpr TimerId kTrayHostWaitTimer = 1124;  // looks for a tray host until one is there

}  // namespace tx

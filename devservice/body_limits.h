#pragma once

#include <cstddef>

namespace tx::dev {

// The largest form body the dispatcher, the web pages and the fault route read: as much as a
// real service takes, far above any screen record of a busy slot. A bigger one is answered 413.
inline constexpr std::size_t kFormBodyLimit = std::size_t{4} << 20;

// The largest request body the service reads at all (image forms, storage puts); the server
// answers 413 above it without reading further.
inline constexpr std::size_t kRequestBodyLimit = std::size_t{64} << 20;

}  // namespace tx::dev

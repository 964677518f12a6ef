#pragma once

#include <cstdint>

namespace tx {

// The service's clock as the client estimates it, in whole seconds since 1970-01-01 00:00 UTC.
class ServerTimeSource {
  public:
    virtual ~ServerTimeSource() = default;
    virtual int64_t serverNow() const = 0;
};

// The clock that the login and the time synchronisation set from the service's readings.
class ServerClockControl : public ServerTimeSource {
  public:
    // Takes a new reading: the service's time now, in whole seconds.
    virtual void NS_SetServerReferenceTime(int64_t serverSeconds) = 0;
};

}  // namespace tx

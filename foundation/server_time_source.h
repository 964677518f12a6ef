#pragma once

#include <cstdint>

namespace tx {

// The service's clock as the client estimates it, in whole seconds since 1970-01-01 00:00 UTC.
class ServerTimeSource {
  public:
    virtual ~ServerTimeSource() = default;
    virtual int64_t serverNow() const = 0;
};

}  // namespace tx

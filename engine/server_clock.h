#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "foundation/logger.h"
#include "foundation/server_time_source.h"
#include "platform/clock.h"

namespace tx {

// The service's clock as estimated from the last reading: the server time then, plus the boot
// seconds passed since. Until the first reading it counts the boot seconds.
//
// Readings are taken on one thread at a time; readers on any thread take no lock and always see
// the three reference values of one reading together (a sequence lock).
class ServerClock final : public ServerClockControl {
  public:
    // The three values of one reading, in whole seconds.
    struct Reference {
        int64_t server = 0;  // the server time at the reading
        int64_t tick = 0;    // the boot seconds at the reading
        int64_t local = 0;   // the wall clock at the reading
    };

    ServerClock(const Clock& clock, Logger& logger);
    ServerClock(const ServerClock&) = delete;
    ServerClock& operator=(const ServerClock&) = delete;

    // Takes a new reading of the server's clock and traces it.
    void NS_SetServerReferenceTime(int64_t serverSeconds) override;

    int64_t serverNow() const override;
    // The machine's wall clock.
    int64_t localNow() const;
    // The values of the last reading, all zero before the first.
    Reference reference() const;

  private:
    void store(const Reference& reference);

    const Clock& clock_;
    Logger& logger_;
    std::mutex writerMutex_;
    // Odd while a reading is being stored.
    std::atomic<uint64_t> sequence_{0};
    std::atomic<int64_t> server_{0};
    std::atomic<int64_t> tick_{0};
    std::atomic<int64_t> local_{0};
};

}  // namespace tx

#include "engine/server_clock.h"

#include <string>
#include <thread>

#include "foundation/saturating_math.h"

namespace tx {

namespace {

std::string InitializationText(const ServerClock::Reference& reference) {
    return "[TIME INITIALIZATION] LocalTime=" + std::to_string(reference.local) +
           ", LocalTick=" + std::to_string(reference.tick) +
           ", ServerTime=" + std::to_string(reference.server) + ", TimeDiff(client-server)=" +
           std::to_string(SaturatingSubtract(reference.server, reference.local));
}

}  // namespace

ServerClock::ServerClock(const Clock& clock, Logger& logger) : clock_(clock), logger_(logger) {}

void ServerClock::NS_SetServerReferenceTime(int64_t serverSeconds) {
    Reference reference;
    {
        std::lock_guard lock(writerMutex_);
        reference = Reference{serverSeconds, clock_.bootSeconds(), clock_.wallSeconds()};
        store(reference);
    }
    logger_.trace("NS_SetServerReferenceTime", InitializationText(reference));
}

// Writer side of the sequence lock; the caller holds writerMutex_.
void ServerClock::store(const Reference& reference) {
    const uint64_t sequence = sequence_.load(std::memory_order_relaxed);
    sequence_.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    server_.store(reference.server, std::memory_order_relaxed);
    tick_.store(reference.tick, std::memory_order_relaxed);
    local_.store(reference.local, std::memory_order_relaxed);
    sequence_.store(sequence + 2, std::memory_order_release);
}

// Reader side: retries while a reading is being stored or was stored meanwhile.
ServerClock::Reference ServerClock::reference() const {
    for (;;) {
        const uint64_t before = sequence_.load(std::memory_order_acquire);
        Reference result{server_.load(std::memory_order_relaxed),
                         tick_.load(std::memory_order_relaxed),
                         local_.load(std::memory_order_relaxed)};
        std::atomic_thread_fence(std::memory_order_acquire);
        const uint64_t after = sequence_.load(std::memory_order_relaxed);
        if (before % 2 == 0 && before == after) {
            return result;
        }
        std::this_thread::yield();
    }
}

int64_t ServerClock::serverNow() const {
    const Reference current = reference();
    return SaturatingAdd(current.server, SaturatingSubtract(clock_.bootSeconds(), current.tick));
}

int64_t ServerClock::localNow() const {
    return clock_.wallSeconds();
}

}  // namespace tx

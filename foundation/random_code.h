#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <random>
#include <string>
#include <string_view>

namespace tx {

// The process's pseudo-random numbers (random codes, random screenshot moments): one generator,
// seeded once from the system's entropy and never reseeded. Safe to share between threads.
class RandomSource {
  public:
    // Seeded from the system's entropy.
    RandomSource();
    // Seeded with `seed`, so that a test sees the same numbers on every run.
    explicit RandomSource(uint64_t seed);
    virtual ~RandomSource() = default;

    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;

    // A uniformly chosen integer in [lo, hi]; the bounds may come in either order.
    virtual int64_t uniformInt(int64_t lo, int64_t hi);

  private:
    std::mutex mutex_;
    std::mt19937_64 engine_;
};

// The alphabet of random codes, in this order.
inline constexpr std::string_view kRandomCodeAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890";

// `length` characters, each chosen uniformly from the code alphabet.
std::string RandomCode(RandomSource& source, size_t length);

}  // namespace tx

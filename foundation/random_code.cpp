#include "foundation/random_code.h"

#include <array>
#include <utility>

namespace tx {
namespace {

std::mt19937_64 EngineFromEntropy() {
    std::random_device entropy;
    std::array<std::random_device::result_type, 8> words{};
    for (auto& word : words) {
        word = entropy();
    }
    std::seed_seq seed(words.begin(), words.end());
    return std::mt19937_64(seed);
}

}  // namespace

RandomSource::RandomSource() : engine_(EngineFromEntropy()) {}

RandomSource::RandomSource(uint64_t seed) : engine_(seed) {}

int64_t RandomSource::uniformInt(int64_t lo, int64_t hi) {
    if (lo > hi) {
        std::swap(lo, hi);
    }
    std::uniform_int_distribution<int64_t> distribution(lo, hi);
    const std::lock_guard lock(mutex_);
    return distribution(engine_);
}

std::string RandomCode(RandomSource& source, size_t length) {
    const auto last = static_cast<int64_t>(kRandomCodeAlphabet.size()) - 1;
    std::string code;
    code.reserve(length);
    for (size_t i = 0; i < length; ++i) {
        code.push_back(kRandomCodeAlphabet[static_cast<size_t>(source.uniformInt(0, last))]);
    }
    return code;
}

}  // namespace tx

#pragma once

#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "foundation/random_code.h"

namespace tx::test {

// A random source that gives the values a test chose, in order, and notes the bounds of every
// draw; once the script is used up it draws from a fixed seed.
class ScriptedRandom final : public RandomSource {
  public:
    ScriptedRandom() : RandomSource(uint64_t{20261215}) {}
    explicit ScriptedRandom(std::vector<int64_t> values)
        : RandomSource(uint64_t{20261215}), script(values.begin(), values.end()) {}

    int64_t uniformInt(int64_t lo, int64_t hi) override {
        draws.emplace_back(lo, hi);
        if (script.empty()) {
            return RandomSource::uniformInt(lo, hi);
        }
        const int64_t value = script.front();
        script.pop_front();
        return value;
    }

    std::deque<int64_t> script;
    // The bounds (lo, hi) of every draw, oldest first.
    std::vector<std::pair<int64_t, int64_t>> draws;
};

}  // namespace tx::test

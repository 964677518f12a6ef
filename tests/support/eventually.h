#pragma once

// Waits for something another thread or process does, without timing it: `condition` is asked
// again and again until it holds or a generous deadline has passed.

#include <chrono>
#include <thread>

namespace tx::test {

template <class Condition>
bool Eventually(Condition condition, std::chrono::seconds deadline = std::chrono::seconds(60)) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

}  // namespace tx::test

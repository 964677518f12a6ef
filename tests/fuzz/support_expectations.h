#pragma once

// The test support code reports a broken rule of its doubles to googletest (ADD_FAILURE). Outside
// a test that is only printed, so a fuzz target checks after each input and ends as a crash.

#include <gtest/gtest.h>

#include <cstdlib>

namespace tx::fuzz {

inline void AbortOnSupportFailure() {
    if (testing::UnitTest::GetInstance()->Failed()) {
        std::abort();
    }
}

}  // namespace tx::fuzz

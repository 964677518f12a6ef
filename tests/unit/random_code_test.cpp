#include "foundation/random_code.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tx {
namespace {

TEST(RandomCodeTest, AlphabetHasSixtyTwoDistinctCharacters) {
    EXPECT_EQ(kRandomCodeAlphabet.size(), 62u);
    EXPECT_EQ(std::set<char>(kRandomCodeAlphabet.begin(), kRandomCodeAlphabet.end()).size(), 62u);
}

TEST(RandomCodeTest, CodesHaveTheLengthAskedForAndUseOnlyTheAlphabet) {
    RandomSource source(7);
    EXPECT_EQ(RandomCode(source, 0), "");
    const std::string code = RandomCode(source, 40);
    EXPECT_EQ(code.size(), 40u);
    EXPECT_EQ(code.find_first_not_of(kRandomCodeAlphabet), std::string::npos) << code;
}

TEST(RandomCodeTest, EveryAlphabetCharacterIsReached) {
    RandomSource source(11);
    const std::string code = RandomCode(source, 62 * 100);
    for (const char c : kRandomCodeAlphabet) {
        EXPECT_NE(code.find(c), std::string::npos) << c;
    }
}

TEST(RandomCodeTest, SameSeedGivesTheSameCodes) {
    RandomSource first(42);
    RandomSource second(42);
    EXPECT_EQ(RandomCode(first, 16), RandomCode(second, 16));
    EXPECT_EQ(RandomCode(first, 16), RandomCode(second, 16));
}

// The generator is never reseeded, so codes made one after the other differ.
TEST(RandomCodeTest, ConsecutiveCodesFromOneSourceDiffer) {
    RandomSource seeded(42);
    EXPECT_NE(RandomCode(seeded, 16), RandomCode(seeded, 16));
    RandomSource fromEntropy;
    EXPECT_NE(RandomCode(fromEntropy, 16), RandomCode(fromEntropy, 16));
}

TEST(RandomCodeTest, SourcesSeededFromEntropyDiffer) {
    RandomSource first;
    RandomSource second;
    EXPECT_NE(RandomCode(first, 32), RandomCode(second, 32));
}

TEST(RandomSourceTest, UniformIntStaysWithinItsBoundsAndReachesBoth) {
    RandomSource source(3);
    std::set<int64_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const int64_t value = source.uniformInt(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 2);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(source.uniformInt(9, 9), 9);
    const int64_t reversed = source.uniformInt(10, 5);
    EXPECT_GE(reversed, 5);
    EXPECT_LE(reversed, 10);
}

// Each draw is one whole step of the shared generator, so threads drawing together get the
// same values, in some order, as one thread drawing alone.
TEST(RandomSourceTest, ThreadsShareOneSequence) {
    constexpr int kThreads = 4;
    constexpr int kDrawsPerThread = 20000;
    constexpr int64_t kHigh = 1'000'000'000;

    RandomSource alone(99);
    std::vector<int64_t> expected;
    for (int i = 0; i < kThreads * kDrawsPerThread; ++i) {
        expected.push_back(alone.uniformInt(0, kHigh));
    }

    RandomSource shared(99);
    std::vector<std::vector<int64_t>> drawn(kThreads);
    std::vector<std::thread> threads;
    for (auto& values : drawn) {
        threads.emplace_back([&shared, &values] {
            for (int i = 0; i < kDrawsPerThread; ++i) {
                values.push_back(shared.uniformInt(0, kHigh));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    std::vector<int64_t> all;
    for (const auto& values : drawn) {
        all.insert(all.end(), values.begin(), values.end());
    }
    std::sort(all.begin(), all.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

}  // namespace
}  // namespace tx

#include "foundation/password_forms.h"

#include <gtest/gtest.h>

#include <random>

namespace tx {
namespace {

const char* const kPasswords[] = {
    "", "a", "secret", "pässwörd", "with blanks & \"quotes\"", "0123456789abcdefghijklmnop"};

TEST(LegacyPassword, RoundTripsAndUsesOnlyCapitalLetters) {
    for (const char* password : kPasswords) {
        const std::string stored = EncodeLegacyPassword(password);
        EXPECT_EQ(stored.size() % 2, 0u);
        for (size_t i = 0; i < stored.size(); i += 2) {
            // A byte is written as "A" + b / 26 (at most "J") and "A" + b % 26.
            EXPECT_TRUE(stored[i] >= 'A' && stored[i] <= 'J') << stored;
            EXPECT_TRUE(stored[i + 1] >= 'A' && stored[i + 1] <= 'Z') << stored;
        }
        EXPECT_EQ(DecodeLegacyPassword(stored), password);
    }
}

// The running key passes through values whose product with the multiplier leaves the range of
// int: the sequence must wrap at 16 bits (found by fuzzing: "ABCD" in a Login or Proxy
// Password attribute, and text that is not capital letters at all).
TEST(LegacyPassword, KeySequenceWrapsForAnyStoredText) {
    const struct {
        const char* stored;
        const char* password;
    } kCases[] = {
        {"ABCD", "[\u00ed"},
        {"%444", "Ap"},
        {"JVJVJVJV", "\u00a5U\u00a4\x1d"},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(DecodeLegacyPassword(c.stored), c.password) << c.stored;
    }
}

TEST(LegacyPassword, IsNotThePasswordItself) {
    EXPECT_NE(EncodeLegacyPassword("secret"), "secret");
    EXPECT_NE(EncodeLegacyPassword("aa").substr(0, 2), EncodeLegacyPassword("aa").substr(2, 2));
}

TEST(CurrentPassword, RoundTripsWhateverTheFiller) {
    std::mt19937 generator(7);
    const std::string alphabet = "abcXYZ019";
    const auto filler = [&] { return alphabet[generator() % alphabet.size()]; };
    for (const char* password : kPasswords) {
        const std::string first = EncodeCurrentPassword(password, filler);
        const std::string second = EncodeCurrentPassword(password, filler);
        EXPECT_EQ(DecodeCurrentPassword(first), password);
        EXPECT_EQ(DecodeCurrentPassword(second), password);
        if (*password != '\0') {
            EXPECT_NE(first, second) << "the filler must hide repeated passwords";
        }
    }
}

TEST(CurrentPassword, TooShortTextDecodesToNothing) {
    EXPECT_EQ(DecodeCurrentPassword("abc"), "");
}

}  // namespace
}  // namespace tx

#include "foundation/config_values.h"

#include <gtest/gtest.h>

namespace tx {
namespace {

TEST(ParseYesNo, ReadsTheYesWordsInAnyCase) {
    struct Case {
        const char* text;
        bool fallback;
        bool expected;
    };
    const Case cases[] = {
        {"1", false, true},  {"TRUE", false, true}, {"Yes", false, true}, {"on", false, true},
        {"oN", false, true}, {"2", true, false},    {"y", true, false},   {"no", true, false},
        {"0", true, false},  {" yes", true, false}, {"", true, true},     {"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseYesNo(c.text, c.fallback), c.expected) << '"' << c.text << '"';
    }
}

TEST(ParseNumber, TakesLeadingDigitsLikeTheCLibrary) {
    struct Case {
        const char* text;
        int fallback;
        int expected;
    };
    const Case cases[] = {
        {"42", 7, 42},
        {"  15", 7, 15},
        {"-3", 7, -3},
        {"+8", 7, 8},
        {"12abc", 7, 12},
        {"abc", 7, 0},
        {"yes", 7, 0},
        {"", 7, 7},
        {"0", 10, 0},
        {"99999999999", 0, 2147483647},
        {"-99999999999", 0, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseNumber(c.text, c.fallback), c.expected) << '"' << c.text << '"';
    }
}

TEST(ParseNumber64, KeepsTimesBeyondThirtyTwoBits) {
    EXPECT_EQ(ParseNumber64("8589934592", 0), 8589934592LL);
    EXPECT_EQ(ParseNumber64("", -1), -1);
}

TEST(ValueText, WritesYesNoAsDigitsAndNumbersInDecimal) {
    EXPECT_EQ(YesNoText(true), "1");
    EXPECT_EQ(YesNoText(false), "0");
    EXPECT_EQ(NumberText(-15), "-15");
    EXPECT_EQ(NumberText(8589934592LL), "8589934592");
}

}  // namespace
}  // namespace tx

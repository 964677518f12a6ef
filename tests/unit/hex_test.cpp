#include "foundation/hex.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tx {
namespace {

TEST(HexTest, WritesTwoDigitsPerByteHighFirst) {
    EXPECT_EQ(LowerHex(""), "");
    EXPECT_EQ(LowerHex(std::string("\x00\x0f\xa0\xff\x10", 5)), "000fa0ff10");
    std::string upper;
    AppendHexByte(upper, 0xA7, HexCase::Upper);
    AppendHexByte(upper, 0x0b, HexCase::Upper);
    EXPECT_EQ(upper, "A70B");
}

TEST(HexTest, ReadsPairsOfEitherCaseAndRefusesOtherCharacters) {
    struct Case {
        char high;
        char low;
        std::optional<uint8_t> value;
    };
    const Case cases[] = {
        {'0', '0', 0x00},         {'f', 'F', 0xFF},          {'A', '9', 0xA9},
        {'7', 'e', 0x7E},         {'g', '0', std::nullopt},  {'0', 'G', std::nullopt},
        {' ', '1', std::nullopt}, {'1', '\0', std::nullopt}, {'/', ':', std::nullopt},
        {'@', '`', std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((std::string{c.high, c.low}));
        EXPECT_EQ(HexPairValue(c.high, c.low), c.value);
    }
}

}  // namespace
}  // namespace tx

#include "foundation/url_encode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>

namespace tx {
namespace {

using Case = std::pair<std::string, std::string>;

TEST(UrlEncodeTest, EncodesUnsafeCharactersAndSpaces) {
    const Case cases[] = {
        {"", ""},
        {"a b-c.d", "a+b%2Dc%2Ed"},
        {"~", "%7E"},
        {"_", "_"},
        {"{|}", "%7B%7C%7D"},
        {"line\nend", "line%0Aend"},
        {"(1/2)", "%281%2F2%29"},
        {"it's *", "it's+*"},
        {"\"<>%\\^[]`+$,@:;/!#?=&-.()",
         "%22%3C%3E%25%5C%5E%5B%5D%60%2B%24%2C%40%3A%3B%2F%21%23%3F%3D%26%2D%2E%28%29"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(CURLEncode::UrlEncode(text), expected) << text;
        EXPECT_EQ(CURLEncode::UrlEncodeBytes(text), expected) << text;
    }
}

// Only letters, digits, "'", "*" and "_" pass unchanged; a space becomes "+"; every other
// byte value becomes an upper-case escape.
TEST(UrlEncodeTest, EveryByteValueFollowsTheRule) {
    int unchanged = 0;
    for (int value = 0; value < 256; ++value) {
        const std::string byte(1, static_cast<char>(value));
        const bool passes = (value >= 'a' && value <= 'z') || (value >= 'A' && value <= 'Z') ||
                            (value >= '0' && value <= '9') || value == '\'' || value == '*' ||
                            value == '_';
        char escape[4];
        std::snprintf(escape, sizeof escape, "%%%02X", static_cast<unsigned>(value));
        const std::string expected = passes ? byte : value == ' ' ? "+" : escape;
        EXPECT_EQ(CURLEncode::UrlEncodeBytes(byte), expected) << "value " << value;
        unchanged += passes ? 1 : 0;
    }
    EXPECT_EQ(unchanged, 65);
}

TEST(UrlEncodeTest, TextIsEncodedByTheLowEightBitsOfEachCharacter) {
    const Case cases[] = {
        {"\xC3\xA9", "%E9"},      // U+00E9
        {"\xC4\x80", "%00"},      // U+0100
        {"\xC5\x81", "A"},        // U+0141: low byte 0x41
        {"\xE2\x82\xAC", "%AC"},  // U+20AC
        {"\xFF"
         "a",
         "%FFa"},  // a byte outside any character counts alone
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(CURLEncode::UrlEncode(text), expected) << testing::PrintToString(text);
    }
}

TEST(UrlEncodeTest, FreeTextIsEncodedFromItsUtf8Bytes) {
    EXPECT_EQ(CURLEncode::UrlEncodeBytes("Jos\xC3\xA9 \xC3\x91"), "Jos%C3%A9+%C3%91");
    EXPECT_EQ(CURLEncode::UrlEncodeBytes("\xE2\x82\xAC"
                                         "5"),
              "%E2%82%AC5");
    EXPECT_EQ(CURLEncode::UrlEncodeBytes(std::string("a\0b", 3)), "a%00b");
}

TEST(UrlDecodeTest, DecodesEscapesAndPlusAndCopiesTheRest) {
    const Case cases[] = {
        {"50%25+off", "50% off"},
        {"%2d", "-"},
        {"%2D%2e", "-."},
        {"%4a%4A", "JJ"},
        {"%2B", "+"},
        {"%E9", "\xC3\xA9"},             // one byte, one character U+00E9
        {"%C3%A9", "\xC3\x83\xC2\xA9"},  // two bytes stay two characters
        {"%00x", std::string("\0x", 2)},
        {"caf\xC3\xA9+x", "caf\xC3\xA9 x"},  // other characters are copied whole
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz%g1", "%zz%g1"},
        {"%%41", "%A"},
        {"a%2", "a%2"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(CURLEncode::UrlDecode(text), expected) << text;
    }
}

TEST(UrlDecodeTest, UndoesTheEncodingOfPrintableAscii) {
    std::string printable;
    for (char c = ' '; c <= '~'; ++c) {
        printable.push_back(c);
    }
    EXPECT_EQ(CURLEncode::UrlDecode(CURLEncode::UrlEncode(printable)), printable);
}

}  // namespace
}  // namespace tx

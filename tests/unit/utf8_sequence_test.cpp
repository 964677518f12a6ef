#include "foundation/utf8_sequence.h"

#include <gtest/gtest.h>

#include <string>

namespace tx {
namespace {

struct DecodeCase {
    std::string bytes;
    Utf8Char expected;
};

TEST(Utf8SequenceTest, DecodesWellFormedAndRejectsIllFormedSequences) {
    const DecodeCase cases[] = {
        {"A", {0x41, 1, true}},
        {"\xC3\xA9", {0xE9, 2, true}},
        {"\xE2\x82\xAC", {0x20AC, 3, true}},
        {"\xF0\x9F\x98\x80", {0x1F600, 4, true}},
        {"\xF4\x8F\xBF\xBF", {0x10FFFF, 4, true}},
        {"\x80", {0, 1, false}},              // a lone continuation byte
        {"\xC0\x80", {0, 1, false}},          // overlong zero
        {"\xE0\x80\x80", {0, 1, false}},      // overlong three-byte form
        {"\xED\xA0\x80", {0, 1, false}},      // a surrogate
        {"\xF4\x90\x80\x80", {0, 1, false}},  // above U+10FFFF
        {"\xFF", {0, 1, false}},
        {"\xE2\x82", {0, 2, false}},  // cut short at the end
        {"\xE2\x82"
         "A",
         {0, 2, false}},  // cut short by an ASCII byte
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        const Utf8Char got = DecodeUtf8At(c.bytes, 0);
        EXPECT_EQ(got.valid, c.expected.valid);
        EXPECT_EQ(got.length, c.expected.length);
        if (c.expected.valid) {
            EXPECT_EQ(got.codePoint, c.expected.codePoint);
        }
    }
}

TEST(Utf8SequenceTest, AppendWritesEachLengthAndReadsBack) {
    for (const char32_t codePoint : {0x24u, 0x7Fu, 0x80u, 0xE9u, 0x7FFu, 0x800u, 0x20ACu, 0xFFFDu,
                                     0x10000u, 0x1F600u, 0x10FFFFu}) {
        std::string text;
        AppendUtf8(text, codePoint);
        const Utf8Char back = DecodeUtf8At(text, 0);
        EXPECT_TRUE(back.valid);
        EXPECT_EQ(back.codePoint, codePoint);
        EXPECT_EQ(back.length, text.size());
    }
}

TEST(Utf8SequenceTest, ToValidUtf8ReplacesEachIllFormedSequence) {
    const std::string r = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"caf\xE9", "caf" + r},
        {"\xE2\x82", r},  // one truncated character, one replacement
        {"\xE2\x82"
         "x",
         r + "x"},
        {"\xED\xA0\x80", r + r + r},  // a surrogate: no byte starts a valid prefix
        {"a\xFF\xFE"
         "b",
         "a" + r + r + "b"},
    };
    for (const auto& [bytes, expected] : cases) {
        EXPECT_EQ(ToValidUtf8(bytes), expected) << testing::PrintToString(bytes);
    }
}

}  // namespace
}  // namespace tx

#include "ui/model/text_cut.h"

#include <gtest/gtest.h>

namespace tx {
namespace {

struct CutCase {
    const char* text;
    size_t chars;
    const char* shown;
};

TEST(TextCut, CutsByCharactersNotBytes) {
    const CutCase cases[] = {
        {"abcdefghijkl", 12, "abcdefghijkl"},
        {"abcdefghijklm", 12, "abcdefghijkl..."},
        {"", 12, ""},
        // Four two-byte characters: cut after three, never inside one.
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", 3, "\xc3\xa9\xc3\xa9\xc3\xa9..."},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 3, "\xc3\xa9\xc3\xa9\xc3\xa9"},
    };
    for (const CutCase& c : cases) {
        EXPECT_EQ(CutWithEllipsis(c.text, c.chars), c.shown) << c.text;
    }
}

TEST(TextCut, LineBreaks) {
    EXPECT_EQ(WithoutLineBreaks("a\r\nb\nc\rd"), "abcd");
    EXPECT_EQ(LineBreaksAsBlanks("a\r\nb\nc\rd"), "a b c d");
    EXPECT_EQ(FirstLetterUpper("acme"), "Acme");
    EXPECT_EQ(FirstLetterUpper("Acme"), "Acme");
    EXPECT_EQ(FirstLetterUpper(""), "");
}

}  // namespace
}  // namespace tx

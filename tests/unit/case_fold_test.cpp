#include "foundation/case_fold.h"

#include <gtest/gtest.h>

#include <string>

namespace tx {
namespace {

struct FoldCase {
    std::string text;
    std::string folded;
};

TEST(CaseFoldTest, FoldsEveryScriptWhereTheFoldIsDefined) {
    const FoldCase cases[] = {
        {"Editor - BANK", "editor - bank"},
        {"МОЙ Банк", "мой банк"},  // Cyrillic
        {"ЁЖИК", "ёжик"},
        {"ΟΔΟΣ", "οδοσ"},       // Greek capital sigma ...
        {"οδος", "οδοσ"},       // ... and the final small sigma fold alike
        {"Straße", "strasse"},  // German sharp s
        {"STRASSE", "strasse"},
        {"ẞ", "ss"},           // capital sharp s
        {"İ", "i\xCC\x87"},    // Turkish dotted capital I: i + combining dot
        {"ı", "ı"},            // dotless small i has no other case
        {"ǅ", "ǆ"},            // title case digraph
        {"Ω", "ω"},            // ohm sign
        {"K", "k"},            // kelvin sign
        {"ﬀ", "ff"},           // ligature
        {"𐐀", "𐐨"},            // Deseret, outside the basic plane
        {"日本語", "日本語"},  // no case
        {"", ""},
    };
    for (const FoldCase& c : cases) {
        EXPECT_EQ(CaseFolded(c.text), c.folded) << c.text;
    }
}

TEST(CaseFoldTest, KeepsIllFormedBytesAndFoldsAroundThem) {
    const FoldCase cases[] = {
        {"\xFF", "\xFF"},
        {"A\x80Б", "a\x80б"},
        {"\xC0\x80Z", "\xC0\x80z"},          // overlong form
        {"\xED\xA0\x80Я", "\xED\xA0\x80я"},  // a surrogate
        {"Ж\xE2\x82", "ж\xE2\x82"},          // cut short at the end
        {std::string("A\0B", 3), std::string("a\0b", 3)},
    };
    for (const FoldCase& c : cases) {
        EXPECT_EQ(CaseFolded(c.text), c.folded) << testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace tx

#include "foundation/form_value.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace tx {
namespace {

using Case = std::pair<std::string, std::string>;
const std::string kReplacement = "\xEF\xBF\xBD";

class FormValueTest : public testing::Test {
  protected:
    void SetUp() override {
        auto made = MakeTextCodec();
        ASSERT_TRUE(made.isOk()) << made.message();
        codec_ = std::move(made).value();
    }

    std::unique_ptr<TextCodec> codec_;
};

TEST_F(FormValueTest, DecodesEscapedBytesAsUtf8) {
    const Case cases[] = {
        {"caf%C3%A9", "caf\xC3\xA9"},
        {"a+b", "a b"},
        {"%2B+%2b", "+ +"},  // an escaped plus stays a plus
        {"Project%3A+%E2%82%AC", "Project: \xE2\x82\xAC"},
        {"50%", "50%"},  // a "%" without two hex digits is kept
        {"%zz", "%zz"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(DecodeFormValue(text, *codec_), expected) << text;
        EXPECT_EQ(DecodeFormValueBytes(text), expected) << text;
    }
}

TEST_F(FormValueTest, IllFormedUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(DecodeFormValue("caf%E9", *codec_), "caf" + kReplacement);
    EXPECT_EQ(DecodeFormValue("a%E2%82+b", *codec_), "a" + kReplacement + " b");
    EXPECT_EQ(DecodeFormValue("%FF%C3%A9", *codec_), kReplacement + "\xC3\xA9");
}

// Characters that are not escapes contribute their narrow (Windows-1252) bytes.
TEST_F(FormValueTest, OtherCharactersContributeTheirNarrowForm) {
    // U+00C3 U+00A9 narrow to C3 A9, which read as UTF-8 is U+00E9.
    EXPECT_EQ(DecodeFormValue("caf\xC3\x83\xC2\xA9", *codec_), "caf\xC3\xA9");
    // U+00E9 narrows to the single byte E9, which is not UTF-8 on its own.
    EXPECT_EQ(DecodeFormValue("caf\xC3\xA9", *codec_), "caf" + kReplacement);
    // U+0100 has no Windows-1252 form and becomes "?".
    EXPECT_EQ(DecodeFormValue("\xC4\x80+x", *codec_), "? x");
}

TEST(FormValueBytesTest, NarrowBytesAreTakenAsTheyAre) {
    EXPECT_EQ(DecodeFormValueBytes("caf\xC3\xA9+%C3%A9"), "caf\xC3\xA9 \xC3\xA9");
}

TEST(UnescapeListFieldTest, ReplacesSemicolonAndColonMarkers) {
    const Case cases[] = {
        {"a[semi]b[colon]c", "a;b:c"},
        {"[semi][semi][colon][colon]", ";;::"},
        {"[semi]semi]", ";semi]"},
        {"[co[semi]lon]", "[co;lon]"},
        {"[SEMI][Colon][semi", "[SEMI][Colon][semi"},
        {"plain", "plain"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(UnescapeListField(text), expected) << text;
    }
}

}  // namespace
}  // namespace tx
